#pragma once
// Helpers of the model tests: small class maps, table files written by hand,
// a model that passes its checks, and the log records of one action.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLayer_INFO.h"
#include "core/CLayer_INT32MEM.h"
#include "core/ILayer_INT32.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"
#include "files/CreateModel.h"

namespace plxtest {

// A layer description of the given size, nodata 9999, background 999.
inline std::shared_ptr<plx::ILayer_INFO<int>> MapInfo(int rows, int cols, double cellSize = 10.0,
                                                      const std::wstring& name = L"/data/map.asc") {
  auto info = plx::CreateLayerInfoINT32(L"IDF_ASCII", L"ASCII grid");
  info->SetNameExternal(name.c_str());
  info->SetRowCount(rows);
  info->SetColCount(cols);
  info->SetCellSize(cellSize);
  info->SetNoDataValue(9999);
  info->SetBackgroundValue(999);
  return info;
}

// A class map loaded row by row from class values, as a raster driver does:
// classes get census indexes 3, 4, ... in the order in which they are met.
inline std::shared_ptr<plx::ILayer_INT32> MakeMap(const std::vector<std::vector<int>>& rows, double cellSize = 10.0,
                                                  const std::wstring& name = L"/data/map.asc") {
  auto layer = plx::CreateLayerINT32MEM(
      MapInfo(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), cellSize, name));
  EXPECT_TRUE(layer);
  for (std::size_t k = 0; k < rows.size(); ++k)
    EXPECT_TRUE(layer->SetRow(layer->GetFirstRow() + static_cast<int>(k), rows[k].data()));
  return layer;
}

// The map used by most preparation tests: classes 1, 2, 3 at indexes 3, 4, 5,
// one cell outside the landscape (-2).
inline std::shared_ptr<plx::ILayer_INT32> ThreeClassMap(double cellSize = 10.0) {
  return MakeMap({{1, 1, 2}, {2, 3, -2}}, cellSize);
}

// The codes of the landscape cells, row by row.
inline std::vector<std::vector<int>> LandscapeCodes(plx::ILayer_INT32& layer) {
  std::vector<std::vector<int>> out;
  for (int r = layer.GetFirstRow(); r < layer.GetEndRow(); ++r) {
    std::vector<int> row;
    for (int c = layer.GetFirstCol(); c < layer.GetEndCol(); ++c) row.push_back(layer.GetCode(r, c));
    out.push_back(row);
  }
  return out;
}

inline void WriteText(const std::wstring& path, const std::string& text) {
  std::ofstream out(NarrowString(path), std::ios::binary | std::ios::trunc);
  out << text;
}

// Adds `count` rasters to the model's batch list.
inline void AddRasters(plx::IModel_CAT& model, int count) {
  for (int k = 0; k < count; ++k)
    model.GetBatch()->Add(MapInfo(2, 3, 10.0, L"/data/map" + std::to_wstring(k) + L".asc"));
}

inline std::int32_t MetricId(plx::IModel_CAT& model, const std::wstring& name) {
  const std::int32_t id = model.GetCurrentScenario()->GetMetrics()->IdByName(name);
  EXPECT_GT(id, 10000) << NarrowString(name);
  return id;
}

inline void Select(plx::IModel_CAT& model, const std::wstring& name) {
  EXPECT_EQ(1, model.SetMetricSelected(MetricId(model, name), true)) << NarrowString(name);
}

inline std::shared_ptr<plx::IModel_CAT> NewModel() { return plx::CreateModel(1); }

// The level messages that the consistency check and dataset preparation share.
inline const std::wstring kNoLevel = L"No level selected for the analysis, please select at least one level.";
inline const std::wstring kNoPatch = L"No metrics selected for the patch level.";
inline const std::wstring kNoClass = L"No metrics selected for the class level.";
inline const std::wstring kNoLandscape = L"No metrics selected for the landscape level.";
inline const std::wstring kNoCell = L"No metrics selected for the cell level.";

using Records = std::vector<LogRecord>;

inline LogRecord Err(const std::wstring& text) { return {plx::LOG_ERROR, text}; }
inline LogRecord Info(const std::wstring& text) { return {plx::LOG_INFO, text}; }

inline std::string Show(const Records& records) {
  std::string out;
  for (const auto& r : records) out += std::to_string(r.level) + ": " + NarrowString(r.text) + "\n";
  return out;
}

}  // namespace plxtest
