/*
 * Words the notes that tell the user when a length given in metres is analysed as a different one
 * because it is laid in whole cells. AnalysedLengthNotes goes through the settings of an analysis
 * type and asks AnalysedLengthNote about those that apply. That function checks its input, counts
 * the cells and compares the laid length with the one asked. An empty string means there is
 * nothing to tell, and such results are left out of the list.
 */
#include "model/AnalysedLengths.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/IModel_CAT.h"
#include "model/SettingDeclaration.h"

namespace plx {

namespace {

// Whether a length laid differs from the one asked beyond the rounding of
// their arithmetic.
bool Differs(double laid, double asked) { return std::fabs(laid - asked) > 1e-9 * std::max(1.0, std::fabs(asked)); }

const wchar_t* Cells(std::int64_t n) { return n == 1 ? L"cell" : L"cells"; }

// The cells the length spans as a run lays it: across for tiles and windows,
// the step for a lattice; 0 for a setting that is no length.
std::int64_t LaidCells(const SettingDeclaration& setting, double metres, double cellSize) {
  // A step of 25 m on 10 m cells gives floor(2.5) = 2. The cap of 9.2e18 keeps the quotient below
  // the largest 64-bit integer, about 9.22e18, beyond which the cast would be undefined.
  if (setting.rule->span == SettingSpan::kLength)
    return static_cast<std::int64_t>(std::floor(std::min(metres / cellSize, 9.2e18)));
  return CellsAcross(setting, metres, cellSize);
}

}  // namespace

std::wstring AnalysedLengthNote(const SettingDeclaration& setting, double metres, double cellSize) {
  if (!setting.rule || setting.rule->span == SettingSpan::kNone) return std::wstring();
  // Writing !(cellSize > 0) also catches NaN, which a test for cellSize <= 0 would let through.
  if (!std::isfinite(metres) || !(cellSize > 0) || !std::isfinite(cellSize)) return std::wstring();
  // A whole setting is read as its whole metres, as a run reads it.
  const double used = setting.kind == SettingKind::kWhole ? std::trunc(metres) : metres;
  // A value that the rule does not accept, or that has a refusal text of its own, gets no note.
  if (!Accepts(*setting.rule, used) || !BelowOneCellRefusal(setting, used, cellSize, L"").empty())
    return std::wstring();
  const std::int64_t n = LaidCells(setting, used, cellSize);
  const std::wstring asked = Shown(metres), cell = Shown(cellSize), title = SettingTitle(setting);
  switch (setting.rule->span) {
    case SettingSpan::kTileSide:
      // The comparison uses metres, not the truncated value, so a fraction cut from a whole
      // setting is reported too.
      if (!Differs(static_cast<double>(n) * cellSize, metres)) return std::wstring();
      return FormatText(L"%s m asked: a tile of %d x %d %s, %s m, is analysed (%s, on cells of %s m: a tile is "
                        L"laid in whole cells, the rest of its side dropped).",
                        asked, n, n, Cells(n), Shown(static_cast<double>(n) * cellSize), title, cell);
    case SettingSpan::kWindowSide:
      if (!Differs(static_cast<double>(n) * cellSize, metres)) return std::wstring();
      return FormatText(L"%s m asked: a window of %d x %d %s, %s m, is analysed (%s, on cells of %s m: a window is "
                        L"its centre cell and half its side in whole cells on each side, an odd number of cells "
                        L"across, the rest dropped).",
                        asked, n, n, Cells(n), Shown(static_cast<double>(n) * cellSize), title, cell);
    case SettingSpan::kWindowRadius: {
      // The count across includes the centre cell: 7 cells across give a radius of (7 - 1) / 2 =
      // 3. The setting is a radius, so r and not n is compared with it.
      const std::int64_t r = (n - 1) / 2;
      if (!Differs(static_cast<double>(r) * cellSize, metres)) return std::wstring();
      return FormatText(L"%s m asked: a round window of radius %d %s, %s m, %d %s across, is analysed (%s, on "
                        L"cells of %s m: a radius is laid in whole cells about the centre cell, the rest dropped).",
                        asked, r, Cells(r), Shown(static_cast<double>(r) * cellSize), n, Cells(n), title, cell);
    }
    case SettingSpan::kLength:
      // On 10 m cells, 25 m is laid as 2 cells or 20 m and gets a note, while 30 m is laid as 3
      // cells and gets none.
      if (!Differs(static_cast<double>(n) * cellSize, metres)) return std::wstring();
      return FormatText(L"%s m asked: sample cells %d %s apart, %s m, are analysed (%s, on cells of %s m: the step is "
                        L"laid in whole cells, the rest dropped).",
                        asked, n, Cells(n), Shown(static_cast<double>(n) * cellSize), title, cell);
    default:
      return std::wstring();
  }
}

std::vector<std::wstring> AnalysedLengthNotes(IModel_CAT& model, std::int32_t analysisType, double cellSize,
                                              std::int64_t rows, std::int64_t cols) {
  std::vector<std::wstring> notes;
  for (const SettingDeclaration* setting : SettingsOfType(analysisType)) {
    // The rule pointer may be null, so it is tested before its span is read.
    if (!setting->rule || setting->rule->span == SettingSpan::kNone || !SettingApplies(model, *setting)) continue;
    const double metres = model.GetNumericValue(setting->id, 0);
    std::wstring note = AnalysedLengthNote(*setting, metres, cellSize);
    if (note.empty()) continue;
    // A tile or window that does not fit the landscape is refused instead.
    const double used = setting->kind == SettingKind::kWhole ? std::trunc(metres) : metres;
    // A step covers no area, so it counts as 0 and passes the test below. Tiles and windows must
    // fit both ways: with 40 rows and 100 columns, 41 cells across drop the note because 41 > 40.
    const std::int64_t across = setting->rule->span == SettingSpan::kLength ? 0 : LaidCells(*setting, used, cellSize);
    if (across > rows || across > cols) continue;
    notes.push_back(std::move(note));
  }
  return notes;
}

}  // namespace plx
