#pragma once
// The class level's "Aggregation" page, with the search radius and threshold
// distance rows it shares with the landscape page. The check boxes named
// "NNE" stand for the nearest neighbour distance (ENN) metrics.

#include "plx_gui/AggregationPanel.h"
#include "plx_gui/forms/CPNL_ClassAggregationBASE.h"

namespace plx {

class CPNL_ClassAggregation : public CAggregationPanel<CPNL_ClassAggregationBASE> {
 public:
  MetricBindings Bindings() const override;
};

}  // namespace plx
