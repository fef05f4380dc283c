// The consistency check that precedes a run: it logs every reason why the
// model cannot run, then one closing line.

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INFO.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/MessageText.h"
#include "core/OutputFolder.h"
#include "core/PlxConstants.h"
#include "model/AnalysisNeeds.h"
#include "model/CModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

enum Rule : unsigned {
  // The cell level is the type's only level. The other types' cell options
  // play no part in the check.
  RULE_CELL = 1u << 0,
  RULE_AUTOSAVE = 1u << 1,
  RULE_SINGLE = 1u << 2,
  RULE_TILE = 1u << 3,
  RULE_POINT = 1u << 4,
};

// The rules of analysis types 1 to 9, applied after the level test in the
// order auto-save, single, tile, point. The level options of each type are
// read through the analysis needs, which hold the one table of them.
const unsigned kTypeRules[9] = {
    RULE_AUTOSAVE,                             // 1 NSTD
    RULE_SINGLE,                               // 2 XMWA
    RULE_AUTOSAVE | RULE_TILE,                 // 3 XUPT
    RULE_AUTOSAVE | RULE_SINGLE,               // 4 XUNI
    RULE_AUTOSAVE | RULE_SINGLE | RULE_POINT,  // 5 PUPP
    RULE_AUTOSAVE | RULE_SINGLE,               // 6 RWOV
    RULE_AUTOSAVE | RULE_SINGLE,               // 7 RNOV
    RULE_CELL | RULE_SINGLE,                   // 8 UNIK
    RULE_CELL | RULE_SINGLE,                   // 9 XMWK
};

// A numeric parameter that one analysis type reads.
struct TypeNumeric {
  std::int32_t type;
  std::int32_t id;
  const wchar_t* name;
};

// The share of a sample's cells that may lie outside the landscape, of the
// types that cut samples with a border test. Any number from 0 to 100 is a
// share; a negative one, or one that is no number, would accept no sample and
// leave every output without a value.
const TypeNumeric kBorderPercents[] = {
    {2, numeric::BORDER_PERCENT_XMWA, L"BORDER_PERCENT_XMWA"},
    {4, numeric::BORDER_PERCENT_XUNI, L"BORDER_PERCENT_XUNI"},
    {5, numeric::BORDER_PERCENT_PUPP, L"BORDER_PERCENT_PUPP"},
    {6, numeric::BORDER_PERCENT_RWOV, L"BORDER_PERCENT_RWOV"},
    {7, numeric::BORDER_PERCENT_RNOV, L"BORDER_PERCENT_RNOV"},
};
bool IsShare(double percent) { return percent >= 0 && percent <= 100; }

// The number of random windows to draw, of the types that draw them: a count
// below 1, or one that is no number or infinite, places no sample at all (or
// never stops drawing).
const TypeNumeric kSampleCounts[] = {
    {6, numeric::SAMPLE_COUNT_RWOV, L"SAMPLE_COUNT_RWOV"},
    {7, numeric::SAMPLE_COUNT_RNOV, L"SAMPLE_COUNT_RNOV"},
};
bool AsksForASample(double count) { return std::isfinite(count) && count >= 1; }

// Logs `message`, filled with the parameter's name and value, and returns
// false when the type's parameter of `table` breaks the rule `holds`; true
// when it keeps it or the type reads none of the table.
template <std::size_t N>
bool CheckTypeNumeric(IModel_CAT& model, std::int32_t type, const TypeNumeric (&table)[N], bool (*holds)(double),
                      const wchar_t* message) {
  for (const TypeNumeric& t : table) {
    if (t.type != type) continue;
    const double value = model.GetNumericValue(t.id, 0);
    if (holds(value)) return true;
    LogError(FormatText(message, t.name, value));
    return false;
  }
  return true;
}

// The uniform tiles are laid whole from the top-left corner: a tile side
// longer than the rows or the columns of the map lays none. Logs and returns
// false when that holds for every map of the batch list, each of whose size
// and cell size the list knows; a map whose size is left to its file is
// not judged here (its run then says that it placed no sample).
bool CheckTileFits(IModel_CAT& model, IGrd_Batch& batch) {
  const std::int32_t side = model.GetNumericIntValue(numeric::TILE_SIZE_XUNI, 0);
  std::vector<std::wstring> refusals;
  for (std::int32_t i = batch.FirstIndex(); i < batch.Count(); ++i) {
    std::shared_ptr<ILayer_INFO<int>> info = batch.At(i);
    if (!info || !(info->GetCellSize() > 0) || info->GetRowCount() <= 0 || info->GetColCount() <= 0) return true;
    const double cells = std::floor(side / info->GetCellSize());
    if (cells <= info->GetRowCount() && cells <= info->GetColCount()) return true;
    refusals.push_back(FormatText(L"The tile side TILE_SIZE_XUNI (%d m, %g cells of %g m) is larger than the map %s "
                                  L"(%d rows, %d columns): no tile can be laid.",
                                  side, cells, info->GetCellSize(), std::wstring(info->GetNameExternal()),
                                  info->GetRowCount(), info->GetColCount()));
  }
  for (const std::wstring& text : refusals) LogError(text);
  return refusals.empty();
}

// The automatic save writes under the base path: a base whose folder cannot
// take new files would lose the results of a whole run. Logs and returns
// false then.
bool CheckResultDestination(const std::wstring& base) {
  const std::wstring folder = OutputFolderOf(base);
  const std::wstring why = WhyFolderCannotBeWritten(folder);
  if (why.empty()) return true;
  LogError(FormatText(L"The results cannot be saved under the base file name %s: the folder '%s' %s.", base, folder,
                      why));
  return false;
}

// Logs, for each input layer that loading would refuse (a coordinate system
// not in metres, cells that are not north-up squares), why; false when there
// is one. Found now, not after the layers before it were analysed.
bool CheckLayersAnalysable(IGrd_Batch& batch) {
  std::shared_ptr<ISession> session = GetSession();
  if (!session) return true;
  bool ok = true;
  for (std::int32_t i = batch.FirstIndex(); i < batch.Count(); ++i) {
    const MessageList refusals = session->GetIOServices().RasterRefusals(*batch.At(i));
    if (refusals.empty()) continue;
    refusals.FlushToLog();
    ok = false;
  }
  return ok;
}

}  // namespace

bool CModel_CAT::CheckConsistency() {
  bool result = true;
  std::shared_ptr<IGrd_Batch> batch = GetBatch();
  if (batch->Count() == batch->FirstIndex()) {
    LogError(L"No input layers selected.");
    result = false;
  }
  if (!CheckLayersAnalysable(*batch)) result = false;
  Log(LOG_INFO, GetMessageText(35));
  const std::int32_t type = GetAnalysisType();
  if (type >= 1 && type <= 9) {
    result = CheckAnalysisType(type, result);
  } else {
    Log(LOG_INFO, L"Unknown or unsupported analysis type.");
    result = false;
  }
  if (result) {
    Log(LOG_INFO, L"Model consistency check: OK");
    return true;
  }
  Log(LOG_INFO, L"Model cannot run in current configuration.");
  return false;
}

bool CModel_CAT::CheckAnalysisType(std::int32_t type, bool result) {
  const unsigned rules = kTypeRules[type - 1];
  auto fail = [&result](std::int32_t messageId) {
    LogError(GetMessageText(messageId));
    result = false;
  };

  const AnalysisNeeds levels = GetAnalysisNeeds(*this);
  const bool cell = (rules & RULE_CELL) && levels.cellLevel;
  if (!CheckLevelMetrics(cell, levels.patchLevel, levels.classLevel, levels.landscapeLevel)) result = false;
  if ((rules & RULE_AUTOSAVE) && IsOptionSet(option::AUTO_SAVE_RESULTS, 0)) {
    const std::wstring base = GetStringValue(text::OUTPUT_FOLDER_PATH, 0);
    if (base.empty()) {
      LogError(L"Autosaving results requires a base file path.");
      result = false;
    } else if (!CheckResultDestination(base)) {
      result = false;
    }
  }
  if (rules & RULE_SINGLE) {
    std::shared_ptr<IGrd_Batch> batch = GetBatch();
    if (batch->Count() - batch->FirstIndex() != 1) fail(36);
  }
  if ((rules & RULE_TILE) && GetStringValue(text::XUPT_GRID_INFO, 0).empty()) fail(39);
  if (rules & RULE_POINT) {
    if (IsOptionSet(option::PUPP_USE_GRID, 0)) {
      if (GetStringValue(text::PUPP_GRID_INFO, 0).empty()) fail(38);
    } else if (GetStringValue(text::PUPP_TABLE_PATH, 0).empty()) {
      fail(37);
    }
  }
  // A table or parameter the computed metrics need and the model lacks would
  // fail every raster with the same message: it is refused here, before any
  // raster is read. Metrics of levels the type never computes ask for none.
  for (const std::wstring& text : MissingTableFiles(*this, levels)) {
    LogError(text);
    result = false;
  }
  for (const std::wstring& text : MissingParameters(*this, levels)) {
    LogError(text);
    result = false;
  }
  // The one depth of every class pair, when core areas need it: a depth that
  // is no number, infinite or negative (-1 is the value never set) has no
  // meaning, and is refused before any raster is read.
  if (levels.needsCoreArea && IsOptionSet(option::pclEDGE_DEPTH_FIXED_USE, 0)) {
    const double depth = GetNumericValue(numeric::pclEDGE_DEPTH_FIXED_VAL, 0);
    if (!(std::isfinite(depth) && depth >= 0)) {
      LogError(FormatText(L"The fixed edge depth pclEDGE_DEPTH_FIXED_VAL must be a finite number of 0 or more; it is %s.",
                          depth));
      result = false;
    }
  }
  if (!CheckTypeNumeric(*this, type, kBorderPercents, IsShare,
                        L"The border percentage %s must be a number from 0 to 100; it is %s."))
    result = false;
  if (!CheckTypeNumeric(*this, type, kSampleCounts, AsksForASample,
                        L"The sample count %s must be a number of 1 or more; it is %s."))
    result = false;
  if (type == ANALYSIS_XUNI && !CheckTileFits(*this, *GetBatch())) result = false;
  return result;
}

bool CModel_CAT::CheckLevelMetrics(bool cell, bool patch, bool cls, bool landscape) {
  if (!cell && !patch && !cls && !landscape) {
    LogError(GetMessageText(25));
    return false;
  }
  bool ok = true;
  const struct {
    bool on;
    std::int32_t level;
    std::int32_t messageId;
  } levels[] = {{cell, LEVEL_CELL, 40}, {patch, LEVEL_PATCH, 26}, {cls, LEVEL_CLASS, 27},
                {landscape, LEVEL_LANDSCAPE, 28}};
  for (const auto& l : levels) {
    if (l.on && CountSelectedMetrics(l.level, true) == 0) {
      LogError(GetMessageText(l.messageId));
      ok = false;
    }
  }
  return ok;
}

}  // namespace plx
