#pragma once
// Layout of the class level's "Aggregation" page: the "Isolation" box with
// the distribution statistics of nearest neighbour distance, proximity and
// similarity (the search radius they need beside them) and the connectance
// index with its threshold distance; under it the "Subdivision" and
// "Aggregation" boxes. The connectance and interspersion check boxes share
// the id 10000; the event table has an entry for each, and a click on
// either reaches the toggle handler once.
// The rest of the page is that of AggregationStatisticsForm. It holds no
// model state; the panel that derives from it overrides the handlers.

#include "plx_gui/forms/AggregationStatisticsForm.h"

class CPNL_ClassAggregationBASE : public AggregationStatisticsForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_ClassAggregationBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  CPNL_ClassAggregationBASE() : AggregationStatisticsForm({"ID_CPNL_CLASS_AGGREGATION", wxSize(66, 61)}) {}

  wxCheckBox* m_CheckClumpy = nullptr;
  wxCheckBox* m_CheckNlsi = nullptr;

 protected:
  void AddIsolationBox(const MetricPageFrame& frame) override;
  void AddAggregationBox(const FormControls& controls, wxSizer* boxes) override;
};
