// The consistency check that precedes a run: it logs every reason why the
// model cannot run, then one closing line.

#include "core/ILog.h"
#include "core/MessageText.h"
#include "model/CModel_CAT.h"

namespace plx {

namespace {

constexpr std::int32_t kAutoSaveResults = 50017;  // AUTO_SAVE_RESULTS
constexpr std::int32_t kOutputFolderPath = 60006;  // OUTPUT_FOLDER_PATH
constexpr std::int32_t kXuptGridInfo = 60009;      // XUPT_GRID_INFO
constexpr std::int32_t kPuppUseGrid = 50046;       // PUPP_USE_GRID
constexpr std::int32_t kPuppGridInfo = 60007;      // PUPP_GRID_INFO
constexpr std::int32_t kPuppTablePath = 60008;     // PUPP_TABLE_PATH

enum Rule : unsigned {
  RULE_LEVEL = 1u << 0,
  RULE_CELL = 1u << 1,
  RULE_AUTOSAVE = 1u << 2,
  RULE_SINGLE = 1u << 3,
  RULE_TILE = 1u << 4,
  RULE_POINT = 1u << 5,
};

struct TypeRules {
  std::int32_t patch;  // level options, 0 where the type has none
  std::int32_t cls;
  std::int32_t landscape;
  std::int32_t cell;
  unsigned rules;  // applied in the order level/cell, auto-save, single, tile, point
};

const TypeRules kTypes[9] = {
    {50020, 50021, 50022, 0, RULE_LEVEL | RULE_AUTOSAVE},                            // 1 NSTD
    {0, 50032, 50034, 0, RULE_LEVEL | RULE_SINGLE},                                  // 2 XMWA
    {50024, 50025, 50026, 0, RULE_LEVEL | RULE_AUTOSAVE | RULE_TILE},                // 3 XUPT
    {50028, 50029, 50030, 0, RULE_LEVEL | RULE_AUTOSAVE | RULE_SINGLE},              // 4 XUNI
    {50035, 50036, 50037, 0, RULE_LEVEL | RULE_AUTOSAVE | RULE_SINGLE | RULE_POINT},  // 5 PUPP
    {50043, 50044, 50045, 0, RULE_LEVEL | RULE_AUTOSAVE | RULE_SINGLE},              // 6 RWOV
    {50039, 50040, 50041, 0, RULE_LEVEL | RULE_AUTOSAVE | RULE_SINGLE},              // 7 RNOV
    {0, 0, 0, 50053, RULE_CELL | RULE_SINGLE},                                       // 8 UNIK
    {0, 0, 0, 50054, RULE_CELL | RULE_SINGLE},                                       // 9 XMWK
};

void Error(const std::wstring& text) { GetLog()->Add(LOG_ERROR, text); }

}  // namespace

bool CModel_CAT::CheckConsistency() {
  bool result = true;
  std::shared_ptr<IGrd_Batch> batch = GetBatch();
  if (batch->Count() == batch->FirstIndex()) {
    Error(L"No input layers selected.");
    result = false;
  }
  GetLog()->Add(LOG_INFO, GetMessageText(35));
  const std::int32_t type = GetAnalysisType();
  if (type >= 1 && type <= 9) {
    result = CheckAnalysisType(type, result);
  } else {
    GetLog()->Add(LOG_INFO, L"Unknown or unsupported analysis type.");
    result = false;
  }
  if (result) {
    GetLog()->Add(LOG_INFO, L"Model consistency check: OK");
    return true;
  }
  GetLog()->Add(LOG_INFO, L"Model cannot run in current configuration.");
  return false;
}

bool CModel_CAT::CheckAnalysisType(std::int32_t type, bool result) {
  const TypeRules& t = kTypes[type - 1];
  auto fail = [&result](std::int32_t messageId) {
    Error(GetMessageText(messageId));
    result = false;
  };

  if (t.rules & RULE_LEVEL) {
    const bool patch = t.patch != 0 && IsOptionSet(t.patch, 0);
    const bool cls = t.cls != 0 && IsOptionSet(t.cls, 0);
    const bool landscape = t.landscape != 0 && IsOptionSet(t.landscape, 0);
    if (!patch && !cls && !landscape) {
      fail(25);
    } else {
      if (patch && CountSelectedMetrics(LEVEL_PATCH, true) == 0) fail(26);
      if (cls && CountSelectedMetrics(LEVEL_CLASS, true) == 0) fail(27);
      if (landscape && CountSelectedMetrics(LEVEL_LANDSCAPE, true) == 0) fail(28);
    }
  }
  if (t.rules & RULE_CELL) {
    if (!IsOptionSet(t.cell, 0)) {
      fail(25);
    } else if (CountSelectedMetrics(LEVEL_CELL, true) == 0) {
      fail(40);
    }
  }
  if ((t.rules & RULE_AUTOSAVE) && IsOptionSet(kAutoSaveResults, 0) && GetStringValue(kOutputFolderPath, 0).empty()) {
    Error(L"Autosaving results requires a base file path.");
    result = false;
  }
  if (t.rules & RULE_SINGLE) {
    std::shared_ptr<IGrd_Batch> batch = GetBatch();
    if (batch->Count() - batch->FirstIndex() != 1) fail(36);
  }
  if ((t.rules & RULE_TILE) && GetStringValue(kXuptGridInfo, 0).empty()) fail(39);
  if (t.rules & RULE_POINT) {
    if (IsOptionSet(kPuppUseGrid, 0)) {
      if (GetStringValue(kPuppGridInfo, 0).empty()) fail(38);
    } else if (GetStringValue(kPuppTablePath, 0).empty()) {
      fail(37);
    }
  }
  return result;
}

}  // namespace plx
