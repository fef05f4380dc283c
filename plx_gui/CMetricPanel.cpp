#include "plx_gui/CMetricPanel.h"

#include <wx/checkbox.h>

#include "core/IModel_CAT.h"

namespace plx {

void AppendStatistics(MetricBindings& bindings, const StatisticChecks& row,
                      std::initializer_list<std::int32_t> metrics) {
  auto box = row.begin();
  for (std::int32_t metric : metrics) bindings.push_back({*box++, metric, wxString()});
}

void LoadMetricChecks(IModel_CAT& model, const MetricBindings& bindings) {
  // One answer for all: a failed lookup leaves the previous one standing,
  // as the model's contract says; every metric here is in the catalogue.
  bool selected = false;
  for (const MetricBinding& b : bindings) {
    model.GetMetricSelected(b.metric, selected);
    b.box->SetValue(selected);
  }
}

void WriteMetricChecks(IModel_CAT& model, const MetricBindings& bindings) {
  for (const MetricBinding& b : bindings) model.SetMetricSelected(b.metric, b.box->GetValue());
}

void ApplyTooltips(const MetricBindings& bindings) {
  for (const MetricBinding& b : bindings) b.box->SetToolTip(b.tooltip);
}

void ChangeMetricChecks(const MetricBindings& bindings, CheckChange change) {
  for (const MetricBinding& b : bindings) {
    // A box the page never shows (a metric no analysis type computes) is not
    // the user's to select: selecting it would only make every run say that a
    // selected metric went unwritten. Clearing still reaches it, so a
    // selection a stored model holds can be undone.
    if (change != CheckChange::Clear && !b.box->IsShown()) continue;
    switch (change) {
      case CheckChange::Check:
        b.box->SetValue(true);
        break;
      case CheckChange::Clear:
        b.box->SetValue(false);
        break;
      case CheckChange::Invert:
        b.box->SetValue(!b.box->GetValue());
        break;
    }
  }
}

}  // namespace plx
