#pragma once
// The patch level's "Aggregation" page: nearest neighbour distance,
// proximity and similarity with their deviations, each check box a metric
// of its own, and the search radius that proximity and similarity need. The
// radius is shown on the class and landscape aggregation pages as well: a
// change made here is spread through the whole settings tree (hint 1).

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_PatchAggregationBASE.h"

namespace plx {

class CPNL_PatchAggregation : public CMetricPanel<CPNL_PatchAggregationBASE> {
 public:
  // Keeps root, whatever the hint. Hint 0 reloads the check boxes and the
  // search radius label, hint 1 the label alone.
  void UpdateFromModel(IUpdateableWND* root, std::int32_t hint) override;
  void OnChangeSearchRadius(wxCommandEvent& event) override;
  void UpdateSearchRadiusLabel();

  MetricBindings Bindings() const override;

 private:
  IUpdateableWND* root_ = nullptr;  // not owned: the view
};

}  // namespace plx
