#pragma once
// The landscape sums of phases II and III, and the boundary sums that the scan
// and phase I write before them.

namespace plx {

class CLandscapeDATA {
 public:
  virtual ~CLandscapeDATA() = default;

  // Every member := 0; with all false the last three (written by the scan and
  // phase I) are kept.
  void Reset(bool all) {
    const double keepBoundaryEdges = backgroundBoundaryEdges;
    const double keepContrast = backgroundEdgeContrast;
    const double keepCells = boundaryClassCells;
    *this = CLandscapeDATA();
    if (!all) {
      backgroundBoundaryEdges = keepBoundaryEdges;
      backgroundEdgeContrast = keepContrast;
      boundaryClassCells = keepCells;
    }
  }

  double sumCoreCount = 0;
  double meanPatchArea = 0;
  double sumAreaSq = 0;
  double sumAreaDevSq = 0;
  double meanGyrate = 0;
  double sumGyrateArea = 0;
  double meanShape = 0;
  double sumShapeArea = 0;
  double meanFrac = 0;
  double sumFracArea = 0;
  double meanPara = 0;
  double sumParaArea = 0;
  double sumCoreArea = 0;
  double sumAreaCoreArea = 0;
  double meanCoreAreaPercent = 0;
  double meanProx = 0;
  double sumProxArea = 0;
  double meanEnn = 0;
  double sumEnnArea = 0;
  double ennPatchCount = 0;
  double meanSimi = 0;
  double sumSimiArea = 0;
  double totalContrastEdge = 0;
  double meanEdgeContrastPercent = 0;
  double sumEdgeContrastArea = 0;
  double contagionSum = 0;
  double interspersionSum = 0;
  double sumEdgeCount = 0;
  double sumEdgeCountRootArea = 0;
  double shannonSum = 0;
  double simpsonSum = 0;
  double hectaresPerCell = 0;
  double patchCount = 0;
  double largestPatchArea = 0;
  double meanCoreArea = 0;
  double sumGyrateDevSq = 0;
  double sumShapeDevSq = 0;
  double sumFracDevSq = 0;
  double sumParaDevSq = 0;
  double sumCoreAreaDevSq = 0;
  double sumCoreAreaPercentDevSq = 0;
  double sumProxDevSq = 0;
  double sumEnnDevSq = 0;
  double sumSimiDevSq = 0;
  double sumEdgeContrastPercentDevSq = 0;
  double sumLogAreaLogPerimeter = 0;
  double sumLogPerimeter = 0;
  double sumLogArea = 0;
  double sumLogPerimeterSq = 0;
  // Whether every patch has one perimeter, or one area: the regression's
  // differences of sums then keep only a rounding residue, not a slope.
  bool onePerimeter = true;
  bool oneArea = true;
  double aggregationIndex = 0;
  double connectance = 0;
  double sumCircle = 0;
  double sumContig = 0;
  double sumCircleSq = 0;
  double sumContigSq = 0;
  double sumLikeAdjacencies = 0;
  double sumEdgeOtherInside = 0;
  double sumEdgeBackgroundInside = 0;
  double sumEdgeSameOutside = 0;
  double sumEdgeOtherOutside = 0;
  double sumEdgeBackgroundOutside = 0;
  double backgroundBoundaryEdges = 0;
  double backgroundEdgeContrast = 0;
  double boundaryClassCells = 0;
};

}  // namespace plx
