#pragma once
// The behaviour the class and landscape "Area - Edge" pages share beyond
// their check boxes: the row that tells how much of the background /
// boundary interface counts as edge, with its editor. The share is one
// parameter of the model that both pages show, so a change made on either
// is spread through the whole settings tree (hint 2), and both labels follow.

#include <wx/stattext.h>

#include <cstdint>

#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CMetricPanel.h"
#include "plx_gui/MetricParameters.h"

namespace plx {

template <class Form>
class CAreaEdgePanel : public CMetricPanel<Form> {
 public:
  // Keeps root, whatever the hint. Hint 0 reloads the check boxes and the
  // label, hint 2 the label alone; other hints change nothing here.
  void UpdateFromModel(IUpdateableWND* root, std::int32_t hint) override {
    root_ = root;
    if (hint == UPDATE_HINT_ALL) this->ReloadChecks();
    if (hint == UPDATE_HINT_ALL || hint == UPDATE_HINT_BACKGROUND_EDGE) UpdateBackgroundEdgeLabel();
  }

  // Writes the share chosen in the dialog (on every OK) and has every page
  // that shows it refresh. Before the page's first reload it knows no root:
  // the value is written and the labels keep their texts until then.
  void OnChangeBackgroundEdge(wxCommandEvent&) override {
    if (!this->model_ || !EditBackgroundEdge(this, *this->model_)) return;
    if (root_ != nullptr) root_->UpdateFromModel(nullptr, UPDATE_HINT_BACKGROUND_EDGE);
  }

  void UpdateBackgroundEdgeLabel() {
    if (!this->model_) return;
    ShowParameterText(this->m_BackgroundEdgeLabel,
                      BackgroundEdgeText(this->model_->GetNumericIntValue(numeric::clBGND_PART_EDGE_VAL, 0)));
  }

 private:
  IUpdateableWND* root_ = nullptr;  // not owned: the view
};

}  // namespace plx
