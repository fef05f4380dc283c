/*
 * Turns a list of points, read once in the constructor from a grid or a table, into one sample
 * window per point. Reading keeps only points that limits_ accepts, and everything later works
 * from points_ in reading order. Next moves the shared stencil to the following point and cuts the
 * sample there, while WriteIdGrid marks the same points by their position in that list.
 */
#include "analysis/scan/CLayerPartitioner_PUPP.h"

#include "analysis/scan/AuxiliaryGrid.h"
#include "analysis/scan/CLayerPartition.h"
#include "analysis/scan/SampleIdGrid.h"
#include "core/CStencil.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/plx_exception.h"
#include "files/IPointTable.h"
#include "core/TextUtil.h"

namespace plx {

// Layer and stencil must not be null: both are dereferenced while the members are initialised.
// When no window fits, nothing is read, so the message about missing points follows the one about
// the window.
CLayerPartitioner_PUPP::CLayerPartitioner_PUPP(std::shared_ptr<ILayer_INT32> layer, std::shared_ptr<CStencil> stencil,
                                               bool useGrid, const std::wstring& gridLine,
                                               const std::wstring& tablePath, double borderPercent)
    : layer_(std::move(layer)),
      frame_(*layer_),
      border_(borderPercent),
      stencil_(std::move(stencil)),
      limits_(*layer_, stencil_->radius) {
  if (limits_.Empty()) {
    LogWindowTooLarge(*layer_, stencil_->radius);
  } else {
    // A reading error ends the reading; the run goes on with the points read.
    try {
      if (useGrid)
        ReadGrid(gridLine);
      else
        ReadTable(tablePath);
    } catch (const user_interruption&) {
      // Rethrown ahead of the handlers below, so that an interrupted run ends instead of going on
      // with part of the points.
      throw;
    } catch (const plx_exception& e) {
      LogError(e.wtext());
    } catch (const std::exception& e) {
      LogError(WidenString(e.what()));
    }
  }
  if (points_.empty())
    LogError(L"The input data provided does not contain any valid points. Please review and try again.");
}

void CLayerPartitioner_PUPP::ReadGrid(const std::wstring& line) {
  const AuxiliaryGridTexts texts{L"Invalid point grid specification: %s", L"Cannot load point grid: ", L"point grid"};
  std::shared_ptr<ILayer_INT32> grid = LoadAuxiliaryGrid(line, *layer_, texts);
  if (!grid) return;
  std::shared_ptr<ICensus> census = grid->GetCensus();
  // Only class cells are points: background and nodata cells, and cells
  // outside the grid's landscape, mark no place.
  std::int64_t read = 0;
  for (std::int32_t r = grid->GetFirstRow(); r < grid->GetEndRow(); ++r) {
    const std::int32_t* row = grid->GetRowPtr(r);
    for (std::int32_t c = grid->GetFirstCol(); c < grid->GetEndCol(); ++c) {
      if (row[c] < 3) continue;
      ++read;
      if (limits_.Contains(r, c)) points_.push_back(Point{census->Decode(row[c]), r, c, 0});
    }
  }
  LogOutside(read, L"point grid");
}

void CLayerPartitioner_PUPP::ReadTable(const std::wstring& path) {
  std::shared_ptr<IPointTable> table = CreatePointTable();
  if (table->Load(path) != 1) return;
  // Set only after a successful load; PointName takes an empty path to mean that the points came
  // from a grid.
  tablePath_ = path;
  // Table coordinates count from the first landscape row and column.
  const std::int64_t border = layer_->GetBorder();
  std::vector<Point> dropped;
  for (std::int32_t i = table->FirstIndex(); i < table->Count(); ++i) {
    const PointRecord& p = table->At(i);
    // With a border of 10, table row 0 becomes layer row 10. The 64-bit sums are narrowed only
    // once limits_ has accepted them.
    const std::int64_t row = p.row + border, col = p.col + border;
    if (limits_.Contains(row, col))
      points_.push_back(Point{p.id, static_cast<std::int32_t>(row), static_cast<std::int32_t>(col), p.line});
    else
      dropped.push_back(Point{p.id, p.row, p.col, p.line});
  }
  LogOutside(table->Count() - table->FirstIndex(), L"point table " + path, dropped);
}

void CLayerPartitioner_PUPP::LogOutside(std::int64_t read, const std::wstring& source,
                                        const std::vector<Point>& named) const {
  // Whatever was read but not kept counts as outside, so this must run after the reading loop: 10
  // read and 8 kept give 2.
  const std::int64_t outside = read - static_cast<std::int64_t>(points_.size());
  if (outside <= 0) return;
  const wchar_t* pattern =
      outside == 1 ? L"%d of the %d points of the %s lies outside the map, or so near its edge that its window (%d "
                     L"cells across) would leave it: it was dropped"
                   : L"%d of the %d points of the %s lie outside the map, or so near its edge that their window (%d "
                     L"cells across) would leave it: they were dropped";
  std::wstring text = FormatText(pattern, outside, read, source, 2 * static_cast<std::int64_t>(stencil_->radius) + 1);
  // Each by its id and the line of the file it was written on.
  for (std::size_t i = 0; i < named.size(); ++i)
    text += FormatText(i == 0 ? L" (point %d on line %d" : L", point %d on line %d", named[i].id, named[i].line);
  Log(LOG_WARNING, text + (named.empty() ? L"." : L")."));
}

std::wstring CLayerPartitioner_PUPP::PointName(const Point& p) const {
  if (tablePath_.empty()) return FormatText(L"point %d of the point grid", p.id);
  return FormatText(L"point %d (line %d of the point table %s)", p.id, p.line, tablePath_);
}

// Null means either the end or a dropped point. After a dropped point the next call goes on with
// the following one; at the end current_ stays at the count, so further calls return null too.
std::shared_ptr<ILayerPartition_INT32> CLayerPartitioner_PUPP::Next() {
  if (current_ + 1 >= GetCount()) {
    current_ = GetCount();
    return nullptr;
  }
  const Point& p = points_[static_cast<std::size_t>(++current_)];
  CStencil& s = *stencil_;
  s.centreRow = p.row;
  s.centreCol = p.col;
  // Integer halves centre an odd window: 11 rows around row 20 start at row 15, and a radius of 5
  // gives the place rows 15 to 25.
  s.topRow = p.row - s.rows / 2;
  s.leftCol = p.col - s.cols / 2;
  std::shared_ptr<ILayer_INT32> sample = CutSample(*layer_, s, FormatText(L"point_%04d", p.id), border_);
  if (!sample) {
    Log(LOG_WARNING, FormatText(L"The window of %s has more of its cells outside the landscape than the border "
                                L"allowance (%s %%) lets it: the point was dropped.",
                                PointName(p), border_));
    return nullptr;
  }
  const std::int32_t r = stencil_->radius;
  return std::make_shared<CLayerPartition>(sample, p.id,
                                           frame_.Place(p.row, p.col, p.row - r, p.row + r, p.col - r, p.col + r));
}

bool CLayerPartitioner_PUPP::WriteIdGrid(std::int32_t) {
  const IdGridTexts texts{L"points%05d", L"Error(s) encountered while trying to create output Sample ID grid.",
                          L"Sample ID file saved as: %s", L"Failed to save Sample ID file as: %s"};
  return WriteSampleIdGrid(layer_, texts, [this](ILayer_INT32& grid) {
    // Cells get the 1-based position in points_, not the point's id, so points sharing an id stay
    // distinct. Of two points on one cell, the later is written last.
    std::int32_t position = 1;
    for (const Point& p : points_) grid.SetCode(p.row, p.col, position++);
  });
}

}  // namespace plx
