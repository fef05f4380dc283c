#include "core/CBatchLiner.h"

#include <climits>
#include <locale>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/format.hpp>
#include "core/CBatchEntry.h"
#include "core/CLayer_INFO.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/ICensus.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/LayerRefusals.h"
#include "core/TextUtil.h"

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

// The nodata value a line's "x" gives the description: the dataset's own, or
// the driver's default when the dataset declares none.
std::int32_t NoDataOfX(plx_io::IIODrv& driver, const std::wstring& path, std::int32_t band) {
  return driver.DeclaredNoData(path, band).value_or(driver.NewLayerInfoINT32()->GetNoDataValue());
}

// The nodata field as written, sign included (the entry holds it without).
std::int32_t WrittenNoData(const CBatchEntry& entry) {
  return entry.noDataWasNegative ? -entry.noData : entry.noData;
}

// A number in the line is what the user asked for, also where the band
// declares another: the line's value stands, and the log names both. The
// band's own value written with its sign is the band's value, as "x" is. A
// negative number other than the band's loses its sign, as every value of a
// batch line once did (the program's own export writes a value the user set
// so, and reads it back without the sign); without it, it may be the band's
// value, which then stands.
void KeepLineNoData(ILayer_INFO<int>& info, const CBatchEntry& entry) {
  const std::int32_t declared = info.GetNoDataValue();
  if (WrittenNoData(entry) == declared || entry.noData == declared) return;
  Log(LOG_WARNING, FormatText(L"The nodata value %d of the batch line is used for %s, in place of the value %d its "
                              L"band declares.",
                              entry.noData, std::wstring(info.GetNameExternal()), declared));
  info.SetNoDataValue(entry.noData);
}

// The cells that hold the non-negative class `value` in the raster the
// description names: read through a copy whose background is that value and
// whose nodata value no class can have, they are its background cells inside
// the landscape. -1 when it cannot be loaded (the loader says why).
std::int64_t CountClassCells(plx_io::IIODrv& driver, const ILayer_INFO<int>& info, std::int32_t value) {
  auto probe = CopyLayerInfoINT32(&info, false);
  probe->SetNoDataValue(INT_MIN);
  probe->SetBackgroundValue(value);
  auto layer = driver.LoadLayer(probe, nullptr);
  if (!layer) return -1;
  return layer->GetCensus()->GetRecord(2).insideCount;
}

// Logs, for a background or nodata value written with a minus sign that the
// description holds without it, the class that the value's magnitude turns
// into background or nodata, when the map holds that class (and the band
// does not declare that nodata value itself).
void ReportLostSigns(const CBatchEntry& entry, plx_io::IIODrv& driver, const ILayer_INFO<int>& info) {
  struct Lost {
    bool negative;
    std::int32_t value;
    const wchar_t* what;
  };
  const bool noDataFolded =
      entry.noDataWasNegative && entry.fieldCount == 8 && info.GetNoDataValue() == entry.noData;
  const auto declared = noDataFolded ? driver.DeclaredNoData(entry.path, entry.band) : std::nullopt;
  const bool declaredAlike = declared && *declared == entry.noData;
  const Lost lost[] = {
      {entry.backgroundWasNegative, entry.background, L"background"},
      {noDataFolded && !declaredAlike, entry.noData, L"nodata"},
  };
  if (!lost[0].negative && !lost[1].negative) return;
  if (!plx_io::LayerRefusals(driver, info).empty()) return;  // never analysed: the check says why
  for (const Lost& l : lost) {
    if (!l.negative) continue;
    const std::int64_t cells = CountClassCells(driver, info, l.value);
    if (cells <= 0) continue;
    Log(LOG_WARNING, FormatText(L"The %s value -%d of the batch line for %s is taken as %d (a batch line's values lose "
                                L"their sign): class %d is %s in the map (cells: %d).",
                                l.what, l.value, std::wstring(info.GetNameExternal()), l.value, l.value, l.what,
                                cells));
  }
}

// A cell size, row or column count written in the line of a driver that
// reads it from the file gives way to the file's: the log names both, as it
// does for a nodata value (which the line's number overrides instead).
void ReportFileValues(const CBatchEntry& entry, plx_io::IIODrv& driver, const ILayer_INFO<int>& info) {
  const std::wstring path = info.GetNameExternal();
  if (driver.ReadsCellSize() && entry.cellSize != 0.0) {
    const std::wstring line = Classic(L"%.4f", entry.cellSize), file = Classic(L"%.4f", info.GetCellSize());
    if (line != file)
      Log(LOG_WARNING, FormatText(L"The cell size %s of the batch line for %s is not the file's: the file's cell size "
                                  L"%s is used.",
                                  line, path, file));
  }
  const struct {
    bool read;
    std::int32_t line, file;
    const wchar_t* what;
  } counts[] = {{driver.ReadsRows(), entry.rows, info.GetRowCount(), L"row count"},
                {driver.ReadsColumns(), entry.columns, info.GetColCount(), L"column count"}};
  for (const auto& c : counts) {
    if (!c.read || c.line == 0 || c.line == c.file) continue;
    Log(LOG_WARNING, FormatText(L"The %s %d of the batch line for %s is not the file's: the file's %s %d is used.",
                                c.what, c.line, path, c.what, c.file));
  }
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
  // The number goes in without its sign until the file's own value is known
  // (KeepLineNoData): only a file's declaration keeps a negative number's
  // sign, and a text or raw grid declares none, so its line reads as the
  // same line of any other format does.
  if (entry.fieldCount == 8 && !nodataFromDataset) info->SetNoDataValue(entry.noData);
  info->SetAllowClassZero(true);
  driver->ReadAttributes(info);
  ReportFileValues(entry, *driver, *info);
  if (entry.fieldCount == 8 && !entry.noDataIsX && driver->ReadsNoData()) KeepLineNoData(*info, entry);
  ReportLostSigns(entry, *driver, *info);
  return info;
}

std::shared_ptr<ILayer_INFO<int>> CBatchLiner::LayerInfoFromSetting(const std::wstring& text) {
  const CBatchEntry entry(text.c_str());
  if (entry.valid) return LayerInfoFromLine(entry);
  const std::wstring path = TrimSpace(text);
  const std::wstring extension = WidenString(plx_io::FsPath(path).extension().u8string());
  const auto count = static_cast<std::int32_t>(registry_->Count());
  for (std::int32_t i = 0; i < count && !extension.empty(); ++i) {
    std::shared_ptr<plx_io::IIODrv> driver = registry_->GetByIndex(i);
    if (!driver || !boost::algorithm::iequals(driver->GetExtension(), extension)) continue;
    if (!driver->ReadsCellSize() || !driver->ReadsRows() || !driver->ReadsColumns()) return nullptr;
    // What "path, x, <background>, x, x, 1, x, <format id>" gives.
    auto info = driver->NewLayerInfoINT32();
    info->SetNameExternal(path.c_str());
    info->SetCellSize(0.0);
    info->SetRowCount(0);
    info->SetColCount(0);
    info->SetBand(1);
    info->SetAllowClassZero(true);
    driver->ReadAttributes(info);
    return info;
  }
  return nullptr;
}

std::wstring CBatchLiner::LineFromLayerInfo(std::shared_ptr<ILayer_INFO<int>> info) {
  auto driver = registry_->FindByGUID(info->GetDriverId());
  if (!driver) return std::wstring();
  const std::wstring cell = driver->ReadsCellSize() ? L"x" : Classic(L"%.4f", info->GetCellSize());
  const std::wstring rows = driver->ReadsRows() ? L"x" : Classic(L"%d", info->GetRowCount());
  const std::wstring cols = driver->ReadsColumns() ? L"x" : Classic(L"%d", info->GetColCount());
  // "x" only where it reads back as the value the description holds: a value
  // the user set (for a dataset that declares none, or another) is written.
  const bool nodataAsX =
      driver->ReadsNoData() && NoDataOfX(*driver, info->GetNameExternal(), info->GetBand()) == info->GetNoDataValue();
  const std::wstring nodata = nodataAsX ? L"x" : Classic(L"%d", info->GetNoDataValue());
  return Classic(L"%s, %s, %d, %s, %s, %d, %s, %s", info->GetNameExternal(), cell, info->GetBackgroundValue(),
                    rows, cols, info->GetBand(), nodata, driver->GetFormatId());
}

}  // namespace plx
