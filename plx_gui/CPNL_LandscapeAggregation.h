#pragma once
// The landscape level's "Aggregation" page, with the search radius and
// threshold distance rows it shares with the class page. The check boxes
// named "NNE" stand for the nearest neighbour distance (ENN) metrics.

#include "plx_gui/AggregationPanel.h"
#include "plx_gui/forms/CPNL_LandscapeAggregationBASE.h"

namespace plx {

class CPNL_LandscapeAggregation : public CAggregationPanel<CPNL_LandscapeAggregationBASE> {
 public:
  MetricBindings Bindings() const override;
};

}  // namespace plx
