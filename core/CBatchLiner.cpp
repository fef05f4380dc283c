#include "core/CBatchLiner.h"

#include <locale>

#include <boost/format.hpp>
#include "core/CBatchEntry.h"

namespace plx {

namespace {
// Batch lines are written in the classic locale whatever the program's locale
// is: no digit grouping, a point as the decimal separator.
template <typename... Args>
std::wstring Classic(const wchar_t* pattern, const Args&... args) {
  boost::wformat f(pattern, std::locale::classic());
  (f % ... % args);
  return f.str();
}
}  // namespace

std::shared_ptr<ILayer_INFO<int>> CBatchLiner::LayerInfoFromLine(const CBatchEntry& entry) {
  std::shared_ptr<plx_io::IIODrv> driver;
  const auto count = static_cast<std::int32_t>(registry_->Count());
  for (std::int32_t i = 0; i < count && !driver; ++i) {
    auto candidate = registry_->GetByIndex(i);
    if (candidate && candidate->GetFormatId() == entry.formatId) driver = candidate;
  }
  if (!driver) return nullptr;

  auto info = driver->NewLayerInfoINT32();
  info->SetNameExternal(entry.path.c_str());
  info->SetCellSize(entry.cellSize);
  info->SetRowCount(entry.rows);
  info->SetColCount(entry.columns);
  info->SetBackgroundValue(entry.background);
  info->SetBand(entry.band);
  // A driver that reads the nodata value itself writes "x", which the entry
  // holds as 0; taken as a value it would turn every class-0 cell of a raster
  // without a nodata tag into background. Such an "x" leaves the value to the
  // driver's default and the dataset's own attributes; a 0 written out is a
  // value like any other.
  const bool nodataFromDataset = driver->ReadsNoData() && entry.noDataIsX;
  if (entry.fieldCount == 8 && !nodataFromDataset) info->SetNoDataValue(entry.noData);
  info->SetAllowClassZero(true);
  driver->ReadAttributes(info);
  return info;
}

std::wstring CBatchLiner::LineFromLayerInfo(std::shared_ptr<ILayer_INFO<int>> info) {
  auto driver = registry_->FindByGUID(info->GetDriverId());
  if (!driver) return std::wstring();
  const std::wstring cell = driver->ReadsCellSize() ? L"x" : Classic(L"%.4f", info->GetCellSize());
  const std::wstring rows = driver->ReadsRows() ? L"x" : Classic(L"%d", info->GetRowCount());
  const std::wstring cols = driver->ReadsColumns() ? L"x" : Classic(L"%d", info->GetColCount());
  const std::wstring nodata = driver->ReadsNoData() ? L"x" : Classic(L"%d", info->GetNoDataValue());
  return Classic(L"%s, %s, %d, %s, %s, %d, %s, %s", info->GetNameExternal(), cell, info->GetBackgroundValue(),
                    rows, cols, info->GetBand(), nodata, driver->GetFormatId());
}

}  // namespace plx
