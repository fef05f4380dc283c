#pragma once
// The landscape level's "Diversity" page: richness, diversity and evenness,
// and the maximum number of classes that relative patch richness divides
// by. No other page shows that number, so its editor refreshes this page
// alone, and the page keeps no root.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_LandscapeDiversityBASE.h"

namespace plx {

class CPNL_LandscapeDiversity : public CMetricPanel<CPNL_LandscapeDiversityBASE> {
 public:
  // Hint 0 reloads the check boxes and the label; other hints do nothing.
  void UpdateFromModel(IUpdateableWND* root, std::int32_t hint) override;
  void OnChangeMaxClassNumber(wxCommandEvent& event) override;

  MetricBindings Bindings() const override;
};

}  // namespace plx
