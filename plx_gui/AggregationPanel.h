#pragma once
// The behaviour the class and landscape "Aggregation" pages share beyond
// their check boxes: the search radius that proximity and similarity need
// and the threshold distance of the connectance index, each shown in a
// label and changed with its editor. Both are parameters of the model that
// several pages show, so a change is spread through the whole settings tree
// (hint 1 for the radius, 3 for the threshold) and every label follows.

#include <wx/stattext.h>

#include <cstdint>

#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CMetricPanel.h"
#include "plx_gui/MetricParameters.h"

namespace plx {

template <class Form>
class CAggregationPanel : public CMetricPanel<Form> {
 public:
  // Keeps root, whatever the hint. Hint 0 reloads the check boxes and both
  // labels; hint 1 both labels; hint 3 the threshold label alone.
  void UpdateFromModel(IUpdateableWND* root, std::int32_t hint) override {
    root_ = root;
    if (hint == UPDATE_HINT_ALL) this->ReloadChecks();
    if (hint == UPDATE_HINT_ALL || hint == UPDATE_HINT_SEARCH_RADIUS) UpdateSearchRadiusLabel();
    if (hint == UPDATE_HINT_ALL || hint == UPDATE_HINT_SEARCH_RADIUS || hint == UPDATE_HINT_THRESHOLD_DISTANCE)
      UpdateThresholdLabel();
  }

  // Each editor writes a changed value and has every page that shows it
  // refresh; without a root (no reload yet) the labels wait for the next.
  void OnChangeSearchRadius(wxCommandEvent&) override {
    if (this->model_ && EditSearchRadius(this, *this->model_) && root_ != nullptr)
      root_->UpdateFromModel(nullptr, UPDATE_HINT_SEARCH_RADIUS);
  }
  void OnChangeThresholdDistance(wxCommandEvent&) override {
    if (this->model_ && EditThresholdDistance(this, *this->model_) && root_ != nullptr)
      root_->UpdateFromModel(nullptr, UPDATE_HINT_THRESHOLD_DISTANCE);
  }

  void UpdateSearchRadiusLabel() {
    if (this->model_)
      ShowParameterText(this->m_LblSearchRadius,
                        SearchRadiusText(this->model_->GetNumericValue(numeric::pclSEARCH_RADIUS, 0)));
  }
  void UpdateThresholdLabel() {
    if (this->model_)
      ShowParameterText(this->m_ThresholdLabel,
                        ThresholdDistanceText(this->model_->GetNumericValue(numeric::clTHRESHOLD_DISTANCE, 0)));
  }

 private:
  IUpdateableWND* root_ = nullptr;  // not owned: the view
};

}  // namespace plx
