#include "analysis/engines/results/PatchIdGrid.h"

#include <limits>

#include "analysis/engines/results/IResultsetSTD.h"
#include "core/CLayer_INFO.h"
#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/TextUtil.h"

namespace plx {

namespace {

// Whether the set's grid is still the one its run wrote; when not, the log
// says so.
bool IsGridWritten(const IResultsetSTD& set) {
  const WrittenGrid::State state = set.GetPatchIdFiles().Check();
  if (state == WrittenGrid::State::kIntact) return true;
  LogError(FormatText(L"%s, so it is not read: %s", PatchIdGridChangeText(set.GetName(), state),
                      set.GetPatchIdFiles().Path()));
  return false;
}

bool ReadPatchIdGrid(const IResultsetSTD& set, PatchIdGrid& grid) {
  const std::shared_ptr<ILayer_INFO<int>> info = set.GetPatchIdInfo();
  if (!info) {
    LogError(FormatText(L"The result set %s has no patch ID grid.", set.GetName()));
    return false;
  }
  std::shared_ptr<ISession> session = GetSession();
  if (!session) {
    LogError(L"No session to read the patch ID grid through.");
    return false;
  }
  if (!IsGridWritten(set)) return false;
  // No patch number is the most negative integer: with it as nodata every
  // cell keeps its value (see the top of the header).
  std::shared_ptr<ILayer_INFO<int>> reading = CopyLayerInfoINT32(info, false);
  reading->SetNoDataValue(std::numeric_limits<std::int32_t>::min());
  const std::wstring path = info->GetNameExternal();
  std::shared_ptr<ILayer_INT32> layer = session->GetIOServices().LoadLayer(reading);
  if (!layer) {
    LogError(FormatText(L"The patch ID grid cannot be read: %s", path));
    return false;
  }
  const int rows = layer->GetEndRow() - layer->GetFirstRow();
  const int cols = layer->GetEndCol() - layer->GetFirstCol();
  if (rows <= 0 || cols <= 0 || rows != info->GetRowCount() || cols != info->GetColCount()) {
    LogError(FormatText(L"The patch ID grid does not have the size of its description (%d rows, %d columns): %s",
                        info->GetRowCount(), info->GetColCount(), path));
    return false;
  }
  std::vector<std::int32_t> ids(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  layer->SetRawMode(false);  // decoded: the file's own values, the patch ids
  for (int i = 0; i < rows; ++i)
    layer->GetRow(layer->GetFirstRow() + i, ids.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(cols));
  // The reader goes by the path: a grid that another program put under it,
  // or wrote to, while it was read gave cells of another map.
  if (!IsGridWritten(set)) return false;
  grid.rows = rows;
  grid.cols = cols;
  grid.ids = std::move(ids);
  return true;
}

}  // namespace

std::wstring PatchIdGridChangeText(const std::wstring& map, WrittenGrid::State state) {
  return FormatText(state == WrittenGrid::State::kRemoved ? L"The patch ID grid of %s was removed by another program"
                                                          : L"The patch ID grid of %s was replaced by another program",
                    map);
}

bool LoadPatchIdGrid(const IResultsetSTD& set, PatchIdGrid& grid) {
  grid = PatchIdGrid();
  try {
    if (ReadPatchIdGrid(set, grid)) return true;
  } catch (const std::exception& e) {  // a census error or no memory for the cells
    LogError(FormatText(L"The patch ID grid cannot be read: %s", WidenString(e.what())));
  }
  grid = PatchIdGrid();
  return false;
}

}  // namespace plx
