// The consistency check that precedes a run: it logs every reason why the
// model cannot run, then one closing line.

#include <cmath>
#include <string>

#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/MessageText.h"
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

// The share of a sample's cells that may lie outside the landscape, of the
// types that cut samples with a border test. Any number from 0 to 100 is a
// share; a negative one, or one that is no number, would accept no sample and
// leave every output without a value.
struct BorderPercent {
  std::int32_t type;
  std::int32_t id;
  const wchar_t* name;
};
const BorderPercent kBorderPercents[] = {
    {2, numeric::BORDER_PERCENT_XMWA, L"BORDER_PERCENT_XMWA"},
    {4, numeric::BORDER_PERCENT_XUNI, L"BORDER_PERCENT_XUNI"},
    {5, numeric::BORDER_PERCENT_PUPP, L"BORDER_PERCENT_PUPP"},
    {6, numeric::BORDER_PERCENT_RWOV, L"BORDER_PERCENT_RWOV"},
    {7, numeric::BORDER_PERCENT_RNOV, L"BORDER_PERCENT_RNOV"},
};

// Logs and returns false when the type's border percent is no share.
bool CheckBorderPercent(IModel_CAT& model, std::int32_t type) {
  for (const BorderPercent& b : kBorderPercents) {
    if (b.type != type) continue;
    const double percent = model.GetNumericValue(b.id, 0);
    if (percent >= 0 && percent <= 100) return true;
    LogError(FormatText(L"The border percentage %s must be a number from 0 to 100; it is %s.", b.name, percent));
    return false;
  }
  return true;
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
  if ((rules & RULE_AUTOSAVE) && IsOptionSet(option::AUTO_SAVE_RESULTS, 0) &&
      GetStringValue(text::OUTPUT_FOLDER_PATH, 0).empty()) {
    LogError(L"Autosaving results requires a base file path.");
    result = false;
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
  if (!CheckBorderPercent(*this, type)) result = false;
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
