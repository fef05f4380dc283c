#include "model/RunSettings.h"

#include "core/Format.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

// The parameter ids of one analysis type's window.
struct WindowIds {
  std::int32_t shape, side, circle, hexagon;
};

WindowSettings ReadWindow(IModel_CAT& model, const WindowIds& ids) {
  WindowSettings w;
  w.shape = model.GetNumericIntValue(ids.shape, 0);
  w.squareSide = model.GetNumericIntValue(ids.side, 0);
  w.circleRadius = model.GetNumericIntValue(ids.circle, 0);
  w.hexagonRadius = model.GetNumericIntValue(ids.hexagon, 0);
  return w;
}

PointKernelSettings ReadKernel(IModel_CAT& model) {
  PointKernelSettings k;
  k.intensityType = model.GetNumericIntValue(numeric::UNIPOINTS_INTENSITY_TYPE, 0);
  k.percentage = model.GetNumericValue(numeric::UNIPOINTS_PERCENTAGE, 0);
  k.cellDistance = model.GetNumericValue(numeric::UNIPOINTS_CELL_DISTANCE, 0);
  k.kernelType = model.GetNumericIntValue(numeric::UNIPOINTS_KERNEL_TYPE, 0);
  k.function = model.GetNumericIntValue(numeric::UNIPOINTS_KERNEL_FUNCTION, 0);
  k.bandwidth = model.GetNumericValue(numeric::UNIPOINTS_BANDWIDTH, 0);
  return k;
}

// The settings only one analysis type reads.
void ReadTypeSettings(IModel_CAT& model, RunSettings& s) {
  switch (s.analysisType) {
    case ANALYSIS_XMWA:
      s.window = ReadWindow(model, {numeric::KERNEL_SHAPE_XMWA, numeric::KERNEL_SQUARE_SIDE_XMWA,
                                    numeric::KERNEL_CIRCLE_RADIUS_XMWA, numeric::KERNEL_HEXAGON_RADIUS_XMWA});
      s.borderPercent = model.GetNumericValue(numeric::BORDER_PERCENT_XMWA, 0);
      break;
    case ANALYSIS_RWOV:
      s.window = ReadWindow(model, {numeric::KERNEL_SHAPE_RWOV, numeric::KERNEL_SQUARE_SIDE_RWOV,
                                    numeric::KERNEL_CIRCLE_RADIUS_RWOV, numeric::KERNEL_HEXAGON_RADIUS_RWOV});
      s.sampleCount = model.GetNumericValue(numeric::SAMPLE_COUNT_RWOV, 0);
      s.borderPercent = model.GetNumericValue(numeric::BORDER_PERCENT_RWOV, 0);
      break;
    case ANALYSIS_RNOV:
      s.window = ReadWindow(model, {numeric::KERNEL_SHAPE_RNOV, numeric::KERNEL_SQUARE_SIDE_RNOV,
                                    numeric::KERNEL_CIRCLE_RADIUS_RNOV, numeric::KERNEL_HEXAGON_RADIUS_RNOV});
      s.sampleCount = model.GetNumericValue(numeric::SAMPLE_COUNT_RNOV, 0);
      s.borderPercent = model.GetNumericValue(numeric::BORDER_PERCENT_RNOV, 0);
      break;
    case ANALYSIS_PUPP:
      s.window = ReadWindow(model, {numeric::KERNEL_SHAPE_PUPP, numeric::KERNEL_SQUARE_SIDE_PUPP,
                                    numeric::KERNEL_CIRCLE_RADIUS_PUPP, numeric::KERNEL_HEXAGON_RADIUS_PUPP});
      s.useGrid = model.IsOptionSet(option::PUPP_USE_GRID, 0);
      s.gridInfo = model.GetStringValue(text::PUPP_GRID_INFO, 0);
      s.tablePath = model.GetStringValue(text::PUPP_TABLE_PATH, 0);
      s.borderPercent = model.GetNumericValue(numeric::BORDER_PERCENT_PUPP, 0);
      break;
    case ANALYSIS_XUNI:
      s.tileSide = model.GetNumericIntValue(numeric::TILE_SIZE_XUNI, 0);
      s.borderPercent = model.GetNumericValue(numeric::BORDER_PERCENT_XUNI, 0);
      break;
    case ANALYSIS_XUPT:
      s.gridInfo = model.GetStringValue(text::XUPT_GRID_INFO, 0);
      break;
    case ANALYSIS_UNIK:
    case ANALYSIS_XMWK:
      s.kernel = ReadKernel(model);
      break;
    default:
      break;
  }
}

}  // namespace

std::int32_t CheckedNeighbourRule(std::int32_t rule) {
  if (rule != 4 && rule != 8)
    throw plx_exception(L"Bad parameter: ",
                        FormatText(L"the neighbour rule (NEIGHBORHOOD_RULE) is %d; it must be 4 or 8.", rule));
  return rule;
}

RunSettings ReadRunSettings(IModel_CAT& model, std::int32_t analysisType, double cellSize) {
  RunSettings s;
  s.analysisType = analysisType;
  s.neighbourRule = CheckedNeighbourRule(model.GetNumericIntValue(numeric::NEIGHBORHOOD_RULE, 0));
  s.cellSize = cellSize;
  s.searchRadius = model.GetNumericValue(numeric::pclSEARCH_RADIUS, 0);
  s.thresholdDistance = model.GetNumericValue(numeric::clTHRESHOLD_DISTANCE, 0);
  s.backgroundEdgeShare = model.GetNumericValue(numeric::clBGND_PART_EDGE_VAL, 0) / 100;
  s.maxClassNumber = model.GetNumericValue(numeric::lMAX_CLASS_NUMBER, 0);
  ReadTypeSettings(model, s);
  return s;
}

}  // namespace plx
