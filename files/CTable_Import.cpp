/*
 * Turns the lines of one class table file into values that can be asked for by class index. The
 * Add methods keep the class list and the data rows in the order of the file, Check then maps each
 * matched class index to its place in the list, and the getters use that place as row or column
 * number. The calls have an order: class list and rows first, then CheckSquare or CheckLinear,
 * then CheckValues, and the getters last. Until a check has passed, the getters give back the
 * caller's own value.
 */
#include "files/CTable_Import.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/MessageList.h"
#include "core/MessageText.h"
#include "core/PlxConstants.h"
#include "files/TableText.h"

namespace plx {

namespace {

enum : std::int32_t {
  kMsgInvalidHeader = 12,
  kMsgRowCount = 13,
  kMsgRowSize = 14,
  kMsgNoMatch = 15,
  kMsgMismatched = 16,
  kMsgRepeatedClass = 18,
};

// Split at the table blanks only: a name with another space character (one
// from beyond ASCII) stays one name whatever locale the program runs in.
std::vector<std::wstring> SplitAtSpaces(const std::wstring& text) {
  // Runs of blanks yield no empty pieces, so leading, trailing and doubled blanks do no harm.
  std::vector<std::wstring> pieces;
  std::size_t k = 0;
  while (k < text.size()) {
    while (k < text.size() && IsTableSpace(text[k])) ++k;
    const std::size_t start = k;
    while (k < text.size() && !IsTableSpace(text[k])) ++k;
    if (k > start) pieces.push_back(text.substr(start, k - start));
  }
  return pieces;
}

}  // namespace

CTable_Import::CTable_Import(const ITable_ClassDescriptors* descriptors) {
  // Without descriptors every listed class gets index 0, and Check then refuses the file.
  if (descriptors) descriptors_ = descriptors->GetSortedById();
}

std::wstring CTable_Import::StripClassListLine(const std::wstring& line, const std::wstring& keyword) {
  std::wstring text;
  text.reserve(line.size());
  std::size_t k = 0;
  while (k < line.size()) {
    // An empty keyword must not get in here: skipping zero characters would leave k in place and
    // the loop would not end. With the keyword CLASS_LIST_LITERAL, "CLASS_LIST_LITERAL(Oak,Elm)"
    // becomes "Oak Elm".
    if (!keyword.empty() && StartsWithNoCase(line.substr(k, keyword.size()), keyword)) {
      k += keyword.size();
      continue;
    }
    const wchar_t c = line[k++];
    if (c == L'(' || c == L')') continue;
    text.push_back(c == L',' ? L' ' : c);
  }
  return text;
}

bool CTable_Import::AddLiteralClassList(const std::wstring& line) {
  // A list taken earlier turns this call into a no-op that still reports true, unlike the numeric
  // variant.
  if (!matched_indexes_.empty()) return true;
  for (const auto& name : SplitAtSpaces(StripClassListLine(line, L"CLASS_LIST_LITERAL"))) {
    literal_names_.push_back(name);
    // Index 0 marks a listed name without a descriptor. It is stored too, so that entry k keeps
    // pointing at row and column k of the data. Names must agree exactly, case included.
    std::int32_t index = 0;
    for (const auto& d : descriptors_) {
      if (d->GetName() == name) {
        index = d->GetIndex();
        break;
      }
    }
    matched_indexes_.push_back(index);
  }
  return true;
}

bool CTable_Import::AddNumericClassList(const std::wstring& line) {
  if (!matched_indexes_.empty()) return false;
  for (const auto& entry : SplitAtSpaces(StripClassListLine(line, L"CLASS_LIST_NUMERIC"))) {
    std::int32_t id = 0;
    const std::size_t used = ParseLeadingInt32(entry, &id);
    // An entry that does not start with a number ends the list: "3, x, 5" keeps only 3.
    if (used == 0) break;
    numeric_ids_.push_back(id);
    std::int32_t index = 0;
    for (const auto& d : descriptors_) {
      if (d->GetId() == id) {
        index = d->GetIndex();
        break;
      }
    }
    matched_indexes_.push_back(index);
    // "12abc" yields 12 and ends the list.
    if (used != entry.size()) break;
  }
  return true;
}

bool CTable_Import::AddDataRow(const std::wstring& line, std::size_t lineNumber) {
  // Both vectors grow together, so that CheckValues finds the file line of row r at the same
  // position.
  rows_.push_back(ParseTableDataRow(line));
  row_lines_.push_back(lineNumber);
  return true;
}

bool CTable_Import::CheckSquare() { return Check(true); }
bool CTable_Import::CheckLinear() { return Check(false); }

bool CTable_Import::Check(bool square) {
  square_ = square;
  const std::size_t n = matched_indexes_.size();
  // Messages are gathered here and reach the log only when the check fails.
  MessageList messages;
  positions_.clear();
  messages.AddIf(LOG_ERROR, GetMessageText(kMsgInvalidHeader), n == 0);
  bool sound = false;
  if (square) {
    const bool rowsDiffer =
        std::any_of(rows_.begin(), rows_.end(), [n](const std::vector<double>& row) { return row.size() != n; });
    messages.AddIf(LOG_ERROR, GetMessageText(kMsgRowCount), n != rows_.size());
    messages.AddIf(LOG_ERROR, GetMessageText(kMsgRowSize), rowsDiffer);
    sound = n > 0 && rows_.size() == n && !rowsDiffer;
  } else {
    // A linear file is judged by its first row alone; further rows are not looked at.
    const std::size_t values = rows_.empty() ? 0 : rows_.front().size();
    messages.AddIf(LOG_ERROR, GetMessageText(kMsgRowCount), n != values);
    sound = n > 0 && n == values;
  }

  bool repeatSeen = false;
  std::size_t unmatched = 0;
  std::wstring mismatch;
  for (std::size_t k = 0; k < n; ++k) {
    const std::int32_t index = matched_indexes_[k];
    if (index != 0) {
      // Two entries that lead to the same class leave open which row counts, so a repeat refuses
      // the whole file. Unmatched entries (index 0) do not take part in this test.
      if (repeatSeen || positions_.count(index) != 0) {
        repeatSeen = true;
        messages.AddIf(LOG_ERROR, GetMessageText(kMsgRepeatedClass));
      } else {
        // For the list A, X, B with X unknown, A gets position 0 and B gets 2: the data of X is
        // passed over without shifting B.
        positions_[index] = static_cast<std::int32_t>(k);
      }
    } else {
      ++unmatched;
      if (!mismatch.empty()) mismatch += L", ";
      // One list alone fills matched_indexes_, so an empty numeric_ids_ means the list was
      // literal, and the vector chosen has an entry k.
      mismatch += numeric_ids_.empty() ? literal_names_[k] : FormatText(L"%d", numeric_ids_[k]);
    }
  }
  bool refused = false;
  // An empty list ends here as well, since 0 unmatched equals n. Some unmatched classes are
  // tolerated as long as one matches.
  if (repeatSeen || unmatched == n) {
    messages.AddIf(LOG_ERROR, GetMessageText(kMsgNoMatch));
    refused = true;
  } else {
    messages.AddIf(LOG_INFO, FormatText(GetMessageText(kMsgMismatched), mismatch), !mismatch.empty());
  }

  valid_ = sound && !refused;
  if (!valid_) {
    messages.FlushToLog();
    positions_.clear();
  }
  messages.Clear();
  return valid_;
}

bool CTable_Import::CheckValues(const std::wstring& path, const ClassTableValues& values) const {
  const std::size_t rowCount = square_ ? rows_.size() : std::min<std::size_t>(rows_.size(), 1);
  // Where a value sits, for the messages: its row and column among the data, and the file's line.
  auto at = [&](std::size_t r, std::size_t c) {
    return FormatText(L"row %d, column %d (line %d)", r + 1, c + 1, row_lines_[r]);
  };
  for (std::size_t r = 0; r < rowCount; ++r) {
    // Every column counts, even one whose class matched no descriptor, so a bad number there
    // refuses the file too.
    for (std::size_t c = 0; c < rows_[r].size(); ++c) {
      const double v = rows_[r][c];
      // This test comes before the rule and holds without one.
      if (!std::isfinite(v)) {
        LogError(FormatText(L"%s file '%s': the value in %s is not a finite number (%s); the table is not loaded.",
                            values.table, path, at(r, c), FormatTableNumber(v)));
        return false;
      }
      if (values.rule && !Accepts(*values.rule, v)) {
        // A fraction's rule: the likely slip is a percentage typed for it.
        const bool fraction = values.rule->low == 0 && values.rule->high == 1;
        LogError(FormatText(L"%s file '%s': the value in %s is %s; each value must be %s%s, the table is not loaded.",
                            values.table, path, at(r, c), FormatTableNumber(v), RangeText(*values.rule),
                            fraction ? L" (a fraction: 0.5, not 50)" : L""));
        return false;
      }
    }
  }
  return true;
}

double CTable_Import::GetSquareValue(std::int32_t i, std::int32_t j, double current) const {
  if (!valid_) return current;
  const auto pi = positions_.find(i);
  const auto pj = positions_.find(j);
  if (pi == positions_.end() || pj == positions_.end()) return current;
  // One class list orders rows and columns alike: i picks the row, j the column. The passed check
  // has made sure that both places exist.
  return rows_[static_cast<std::size_t>(pi->second)][static_cast<std::size_t>(pj->second)];
}

double CTable_Import::GetLinearValue(std::int32_t i, double current) const {
  if (!valid_) return current;
  const auto pi = positions_.find(i);
  if (pi == positions_.end()) return current;
  // A passed check guarantees a first row with one value per listed class.
  return rows_.front()[static_cast<std::size_t>(pi->second)];
}

std::vector<std::int32_t> CTable_Import::GetListedIndexes() const {
  std::vector<std::int32_t> indexes;
  if (!valid_) return indexes;
  // The map yields the indexes in ascending order, not in the order of the file.
  for (const auto& p : positions_) indexes.push_back(p.first);
  return indexes;
}

}  // namespace plx
