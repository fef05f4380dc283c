#include "analysis/engines/kernels/ProviderInputs.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IBatchLiner.h"
#include "core/ICensus.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INT32.h"
#include "core/ISession.h"
#include "core/plx_exception.h"
#include "core/IModel_CAT.h"
#include "model/SettingDeclaration.h"
#include "model/SettingFile.h"

namespace plx {

namespace {

std::shared_ptr<ILayer_INT32> LoadGridLayer(ISession& session, const std::wstring& text) {
  const plx_exception failure(L"Error loading layer: ", text);
  std::shared_ptr<ILayer_INFO<int>> info = session.GetBatchLiner().LayerInfoFromSetting(text);
  if (!info) throw failure;
  std::shared_ptr<ILayer_INT32> layer = session.GetIOServices().LoadLayer(info);
  if (!layer || !layer->GetCensus()) throw failure;
  return layer;
}

}  // namespace

std::vector<std::int32_t> LoadProviderGrid(IModel_CAT& model, std::int32_t textId, ILayer_INT32& dataset,
                                           const std::wstring& gridName) {
  const std::wstring line = model.GetStringValue(textId, 0);
  // An empty line would fail to load under no name at all.
  if (line.empty()) throw plx_exception(L"Model error: ", FormatText(L"no %s grid is given.", gridName));
  std::shared_ptr<ISession> session = GetSession();
  if (!session) throw plx_exception(L"Error loading layer: ", line);
  std::shared_ptr<ILayer_INT32> grid = LoadGridLayer(*session, line);
  const std::int32_t rows = dataset.GetEndRow() - dataset.GetFirstRow();
  const std::int32_t cols = dataset.GetEndCol() - dataset.GetFirstCol();
  // Every cell of the dataset is looked up at its own position in the grid.
  const std::wstring mismatch = session->GetIOServices().GridMapMismatch(*grid->GetInfo(), *dataset.GetInfo());
  if (!mismatch.empty())
    throw plx_exception(L"Input error: ", FormatText(L"the %s grid does not lie over the dataset cell for cell: %s: %s",
                                                     gridName, mismatch, line));

  // Codes are census indexes: one table turns them back into values.
  std::shared_ptr<ICensus> census = grid->GetCensus();
  const std::int64_t end = static_cast<std::int64_t>(census->GetEndIndex());
  std::vector<std::int32_t> inside(static_cast<std::size_t>(end), 0), outside(static_cast<std::size_t>(end), 0);
  for (std::int64_t k = 1; k < end; ++k) {
    inside[static_cast<std::size_t>(k)] = census->Decode(static_cast<std::int32_t>(k));
    outside[static_cast<std::size_t>(k)] = census->Decode(-static_cast<std::int32_t>(k));
  }

  const std::int64_t totalCols = dataset.GetTotalCols();
  std::vector<std::int32_t> values(static_cast<std::size_t>(dataset.GetTotalRows() * totalCols), kNoGridValue);
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::int32_t* codes = grid->GetRowPtr(grid->GetFirstRow() + r) + grid->GetFirstCol();
    std::int32_t* out = values.data() + (dataset.GetFirstRow() + r) * totalCols + dataset.GetFirstCol();
    for (std::int32_t c = 0; c < cols; ++c) {
      const std::int32_t code = codes[c];
      // Loading codes nodata (and a negated background value) as -2.
      if (code == -2 || code == 0 || -static_cast<std::int64_t>(code) >= end || code >= end) continue;
      out[c] = code > 0 ? inside[static_cast<std::size_t>(code)] : outside[static_cast<std::size_t>(-code)];
    }
  }
  return values;
}

ITable_SquarePLX* RequireProviderTable(IModel_CAT& model, std::int32_t textId, ITable_SquarePLX* table,
                                       const std::wstring& tableName) {
  const std::wstring path = model.GetStringValue(textId, 0);
  if (path.empty()) throw plx_exception(L"Model error: ", FormatText(L"no %s table is given.", tableName));
  std::error_code ec;
  if (!std::filesystem::exists(plx_io::FsPath(path), ec))
    throw plx_exception(L"Cannot find table: ", path);
  // A file of another kind, or one whose values the table's rule refuses, is
  // named as the check names it: the table reader's own words name no setting.
  const std::wstring refused = SettingFileRefusal(*FindSetting(textId), path);
  if (!refused.empty()) throw plx_exception(L"Input error: ", refused);
  if (!table)
    throw plx_exception(L"Model error: ", FormatText(L"the %s table could not be read from %s.", tableName, path));
  return table;
}

}  // namespace plx
