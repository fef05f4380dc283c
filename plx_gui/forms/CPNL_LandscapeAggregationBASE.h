#pragma once
// Layout of the landscape level's "Aggregation" page: the "Distribution
// Statistics" box with proximity, similarity (the search radius they need
// beside them) and nearest neighbour distance, and the connectance index
// with its threshold distance; under it the "Subdivision" and "Contagion /
// Interspersion" boxes. The connectance and interspersion check boxes share
// the id 10000; the event table has an entry for each, and a click on
// either reaches the toggle handler once.
// The rest of the page is that of AggregationStatisticsForm. It holds no
// model state; the panel that derives from it overrides the handlers.

#include "plx_gui/forms/AggregationStatisticsForm.h"

class CPNL_LandscapeAggregationBASE : public AggregationStatisticsForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_LandscapeAggregationBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  CPNL_LandscapeAggregationBASE() : AggregationStatisticsForm({"ID_CPNL_LANDSCAPE_AGGREGATION", wxSize(44, 37)}) {}

  wxCheckBox* m_CheckContag = nullptr;

 protected:
  void AddIsolationBox(const MetricPageFrame& frame) override;
  void AddAggregationBox(const FormControls& controls, wxSizer* boxes) override;
};
