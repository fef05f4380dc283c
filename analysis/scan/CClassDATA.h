#pragma once
// The sums of one class over its patches (phase II), its aggregation index and
// minimum perimeter (phase III), and the PAFRAC regression sums that the class
// metric writer fills. Areas in cells, lengths in cell sides; GYRATE in metres.

#include <cstdint>
#include <vector>

namespace plx {

// Cell sides between the class's edge cells and cells of one class code,
// inside and outside the landscape.
struct AdjacencyCount {
  std::int32_t inside = 0;
  std::int32_t outside = 0;
};

class CClassDATA {
 public:
  virtual ~CClassDATA() = default;

  // The four PAFRAC regression sums := 0.
  void ClearRegressionSums() {
    sumLogPerimeter = 0;
    sumLogArea = 0;
    sumLogPerimeterSq = 0;
    sumLogAreaLogPerimeter = 0;
  }

  double sumEdgeCount = 0;
  double sumEdgeCountRootArea = 0;
  double patchCount = 0;
  double joins = 0;
  double sumLikeAdjacencies = 0;
  double sumEdgeOtherInside = 0;
  double sumEdgeBackgroundInside = 0;
  double sumEdgeSameOutside = 0;
  double sumEdgeOtherOutside = 0;
  double sumEdgeBackgroundOutside = 0;
  double sumContig = 0;
  double sumContigSq = 0;
  double sumCircle = 0;
  double sumCircleSq = 0;
  double sumGyrate = 0;
  double sumGyrateSq = 0;
  double sumGyrateArea = 0;
  double sumShape = 0;
  double sumShapeSq = 0;
  double sumShapeArea = 0;
  double sumCoreCount = 0;
  double sumArea = 0;
  double sumAreaSq = 0;
  double sumFrac = 0;
  double sumFracSq = 0;
  double sumFracArea = 0;
  double sumPara = 0;
  double sumParaSq = 0;
  double sumParaArea = 0;
  double sumProx = 0;
  double sumContrastEdge = 0;
  double sumCoreArea = 0;
  double sumSimi = 0;
  double sumEdgeContrastPercent = 0;
  double sumCoreAreaPercent = 0;
  double sumEnn = 0;
  double aggregationIndex = 0;
  // One entry per census index, 0 up to the end index.
  std::vector<AdjacencyCount> adjacency;
  double hectaresPerCell = 0;
  double minPerimeter = 0;
  double sumLogPerimeter = 0;
  double sumLogArea = 0;
  double sumLogPerimeterSq = 0;
  double sumLogAreaLogPerimeter = 0;
};

}  // namespace plx
