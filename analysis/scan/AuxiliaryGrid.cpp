#include "analysis/scan/AuxiliaryGrid.h"

#include <algorithm>
#include <cmath>

#include "core/CBatchEntry.h"
#include "core/Format.h"
#include "core/IBatchLiner.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/plx_exception.h"

namespace plx {

namespace {

// Cell sizes read from the same georeferencing are equal; a relative
// difference of 1e-9 leaves room for a size written out in text.
bool SameCellSize(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

std::shared_ptr<ILayer_INT32> LoadAuxiliaryGrid(const std::wstring& line, const ILayer_INT32& input,
                                                const AuxiliaryGridTexts& texts) {
  std::shared_ptr<ISession> session = GetSession();
  if (!session) throw plx_exception(L"Model error: ", L"no session to load the grid through");
  const CBatchEntry entry(line.c_str());
  std::shared_ptr<ILayer_INFO<int>> info = entry.valid ? session->GetBatchLiner().LayerInfoFromLine(entry) : nullptr;
  if (!info) {
    LogError(FormatText(texts.invalid, line));
    return nullptr;
  }
  std::shared_ptr<ILayer_INT32> grid = session->GetIOServices().LoadLayer(info);
  if (!grid) {
    LogError(texts.unloaded + line);
    return nullptr;
  }
  const std::int32_t rows = grid->GetEndRow() - grid->GetFirstRow(), cols = grid->GetEndCol() - grid->GetFirstCol();
  const std::int32_t inRows = input.GetEndRow() - input.GetFirstRow(), inCols = input.GetEndCol() - input.GetFirstCol();
  if (rows != inRows || cols != inCols || !SameCellSize(grid->GetCellSize(), input.GetCellSize()) ||
      grid->GetBorder() != input.GetBorder()) {
    LogError(
        FormatText(L"The %s does not lie over the input cell for cell: %d rows, %d columns of %g m against "
                   L"%d rows, %d columns of %g m: %s",
                   texts.what, rows, cols, grid->GetCellSize(), inRows, inCols, input.GetCellSize(), line));
    return nullptr;
  }
  return grid;
}

}  // namespace plx
