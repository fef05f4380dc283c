#pragma once
// Helpers of the tests of the consistency check: the texts it logs, a model
// of any analysis type that passes it, and the log of one check.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "ParameterTestSupport.h"
#include "core/TextUtil.h"
#include "model/AnalysisTypeTable.h"
#include "model/PlxIds.h"
#include "support/FileBytes.h"

namespace {

using plxtest::Info;
using plxtest::Records;

const std::wstring kChecking = L"Checking model consistency";
const std::wstring kOk = L"Model consistency check: OK";
const std::wstring kFailed = L"Model cannot run in current configuration.";
const std::wstring kSingle =
    L"Wrong number of layers in the batch list. This analysis type only supports single layer runs.";
const std::wstring kNoPointTable =
    L"No point table provided for the analysis. Please correct the sampling parameters and try again.";
const std::wstring kNoPointGrid =
    L"No point grid provided for the analysis. Please correct the sampling parameters and try again.";
const std::wstring kNoTileGrid =
    L"No tile grid provided for the analysis. Please correct the sampling parameters and try again.";
const std::wstring kAutoSave = L"Autosaving results requires a base file path.";

// A square table whose values are weights from 0 to 1 (the check reads its
// kind and its values).
std::wstring TableFile() { return WidenString(plxtest::DataFile("table_weights.ksq")); }
// A class descriptor table.
inline std::wstring DescriptorFile() { return WidenString(plxtest::DataFile("classes.kcd")); }
// A point table of one point (the check reads its signature).
std::wstring PointTableFile() { return WidenString(plxtest::DataFile("points.kpt")); }

// A model of the type whose levels and metrics are all in order, with
// `rasters` input rasters and every sampling input given.
// Windows of one cell, which fit the maps of 2 by 3 cells of 10 m: sides of
// one cell, radii of half a cell; and a kernel bandwidth of one cell.
inline void OneCellWindows(plx::IModel_CAT& model) {
  for (std::int32_t id : {plx::numeric::KERNEL_SQUARE_SIDE_XMWA, plx::numeric::KERNEL_SQUARE_SIDE_PUPP,
                          plx::numeric::KERNEL_SQUARE_SIDE_RNOV, plx::numeric::KERNEL_SQUARE_SIDE_RWOV})
    model.SetNumeric(id, 10);
  for (std::int32_t id : {plx::numeric::KERNEL_CIRCLE_RADIUS_XMWA, plx::numeric::KERNEL_HEXAGON_RADIUS_XMWA,
                          plx::numeric::KERNEL_CIRCLE_RADIUS_PUPP, plx::numeric::KERNEL_HEXAGON_RADIUS_PUPP,
                          plx::numeric::KERNEL_CIRCLE_RADIUS_RNOV, plx::numeric::KERNEL_HEXAGON_RADIUS_RNOV,
                          plx::numeric::KERNEL_CIRCLE_RADIUS_RWOV, plx::numeric::KERNEL_HEXAGON_RADIUS_RWOV})
    model.SetNumeric(id, 5);
  model.SetNumeric(plx::numeric::UNIPOINTS_BANDWIDTH, 10);
}

std::shared_ptr<plx::IModel_CAT> Ready(int type, int rasters = 1) {
  auto model = plxtest::NewModel();
  model->SetAnalysisType(type);
  plxtest::AddRasters(*model, rasters);
  const plx::AnalysisTypeEntry* entry = plx::FindAnalysisType(type);
  if (entry && !plx::ComputesKernelMetrics(*entry)) {
    for (std::int32_t level = plx::LEVEL_PATCH; level <= plx::LEVEL_LANDSCAPE; ++level)
      if (plx::HasLevel(*entry, level)) model->SetOption(plx::LevelOption(*entry, level), true);
    model->SetMetricSelected(plx::metric::pAREA, true);
    model->SetMetricSelected(plx::metric::cPLAND, true);
    model->SetMetricSelected(plx::metric::lTA, true);
  } else if (entry) {
    model->SetOption(plx::LevelOption(*entry, plx::LEVEL_CELL), true);
    model->SetMetricSelected(plx::metric::xKSIMI, true);
    model->SetString(plx::text::pclTABLE_PATH_SIMILARITY, TableFile());
  }
  model->SetString(plx::text::XUPT_GRID_INFO, L"/in/tiles.asc");
  model->SetString(plx::text::PUPP_TABLE_PATH, PointTableFile());
  model->SetNumeric(plx::numeric::TILE_SIZE_XUNI, 20);  // two cells: a tile fits the maps of 2 by 3 cells
  OneCellWindows(*model);
  return model;
}

Records Check(plx::IModel_CAT& model, bool expected) {
  plxtest::TestLog().Clear();
  EXPECT_EQ(expected, model.CheckConsistency());
  return plxtest::TestLog().Records();
}

}  // namespace
