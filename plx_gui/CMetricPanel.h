#pragma once
// What every metric page does. A page binds each of its check boxes to one
// metric of the model; the binding table lists them in the order in which
// the model reads and writes them (which is not always the order of their
// ids). A reload with hint 0 sets every check box from the user's selection
// in the model; a click on any of them, or one of the three selection
// buttons, writes the whole page back at once, so the model always holds
// what the page shows. The model notices when a write changes nothing, so
// only a real change marks the document modified.
//
// A page is its form (the layout class) with this behaviour mixed in:
// CMetricPanel<Form> derives from the form, then from IUpdateableWND, and
// the page's own class adds its binding table and whatever it shows besides
// check boxes.

#include <wx/string.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "plx_gui/IUpdateableWND.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;
class wxCommandEvent;

namespace plx {

class IModel_CAT;

// One check box of a metric page, the metric it selects and the tooltip it
// shows (on the pages that give their check boxes tooltips).
struct MetricBinding {
  wxCheckBox* box;
  std::int32_t metric;
  wxString tooltip{};
};
using MetricBindings = std::vector<MetricBinding>;

// Appends the six check boxes of a distribution statistics row, bound in the
// order MN, AM, MD, RA, SD, CV to metrics.
void AppendStatistics(MetricBindings& bindings, const StatisticChecks& row,
                      std::initializer_list<std::int32_t> metrics);

// Sets every check box from the model's selection by the user, in order.
void LoadMetricChecks(IModel_CAT& model, const MetricBindings& bindings);
// Writes every check box's state into the model, in order, changed or not.
void WriteMetricChecks(IModel_CAT& model, const MetricBindings& bindings);
// Gives every check box its tooltip (plain text, not translated).
void ApplyTooltips(const MetricBindings& bindings);

enum class CheckChange { Check, Clear, Invert };
// Checks or flips every check box the page shows, or clears every one,
// hidden ones included; the boxes send no events.
void ChangeMetricChecks(const MetricBindings& bindings, CheckChange change);

template <class Form>
class CMetricPanel : public Form, public IUpdateableWND {
 public:
  // The selection buttons change every bound check box, hidden ones
  // included, then write the page as a click would.
  void OnSelectAll(wxCommandEvent& event) override { ChangeAll(CheckChange::Check, event); }
  void OnDeselectAll(wxCommandEvent& event) override { ChangeAll(CheckChange::Clear, event); }
  void OnInvertSelection(wxCommandEvent& event) override { ChangeAll(CheckChange::Invert, event); }
  // Writes this page (no other) into the model; the event goes no further.
  void OnMetricToggled(wxCommandEvent&) override { WriteToModel(); }

  // Hint 0 reloads every check box. The other hints name parameters whose
  // labels a page may show; a page without any ignores them.
  void UpdateFromModel(IUpdateableWND*, std::int32_t hint) override {
    if (hint == UPDATE_HINT_ALL) ReloadChecks();
  }
  void WriteToModel() override {
    if (model_) WriteMetricChecks(*model_, Bindings());
  }
  void SetModel(std::shared_ptr<IModel_CAT> model) override { model_ = std::move(model); }

  // The page's check boxes with their metrics, in the model's order.
  virtual MetricBindings Bindings() const = 0;

 protected:
  void ReloadChecks() {
    if (model_) LoadMetricChecks(*model_, Bindings());
  }

  std::shared_ptr<IModel_CAT> model_;

 private:
  void ChangeAll(CheckChange change, wxCommandEvent& event) {
    ChangeMetricChecks(Bindings(), change);
    this->OnMetricToggled(event);
  }
};

}  // namespace plx
