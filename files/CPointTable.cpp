#include "files/CPointTable.h"

#include <set>
#include <string_view>
#include <utility>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"
#include "files/AtomicTextFile.h"
#include "files/TableText.h"
#include "files/TextUtil.h"

namespace plx {

namespace {

const wchar_t* const kSignature = L"KPT_TABLE";
constexpr std::size_t kPointsPerLine = 7;

void LogError(const std::wstring& text) {
  if (auto log = GetLog()) log->Add(LOG_ERROR, text);
}

void SkipSpaces(std::wstring_view text, std::size_t* pos) {
  while (*pos < text.size() && IsTableSpace(text[*pos])) ++*pos;
}

// The character, after white space.
bool ReadMark(std::wstring_view text, std::size_t* pos, wchar_t mark) {
  SkipSpaces(text, pos);
  if (*pos >= text.size() || text[*pos] != mark) return false;
  ++*pos;
  return true;
}

// A signed 32-bit decimal integer, after white space.
bool ReadInt(std::wstring_view text, std::size_t* pos, std::int32_t* value) {
  SkipSpaces(text, pos);
  const std::size_t used = ParseLeadingInt32(text.substr(*pos), value);
  *pos += used;
  return used > 0;
}

// "[" id ":" row ":" column "]" at pos; on success pos is past the "]".
bool ReadPoint(std::wstring_view text, std::size_t* pos, PointRecord* point) {
  return ReadMark(text, pos, L'[') && ReadInt(text, pos, &point->id) && ReadMark(text, pos, L':') &&
         ReadInt(text, pos, &point->row) && ReadMark(text, pos, L':') && ReadInt(text, pos, &point->column) &&
         ReadMark(text, pos, L']');
}

}  // namespace

std::shared_ptr<IPointTable> CreatePointTable() { return std::make_shared<CPointTable>(); }

std::int32_t CPointTable::Load(const std::wstring& path) {
  std::vector<std::wstring> lines;
  auto isSignature = [](const std::wstring& line) { return line == kSignature; };
  if (!ReadTableTextLines(path, &lines, isSignature)) {
    LogError(L"Point table file cannot be opened for loading.");
    return 10;
  }
  // Everything after the signature is one text: a point, or even a number,
  // may go on in the next line.
  bool signatureSeen = false;
  std::wstring data;
  for (const std::wstring& line : lines) {
    if (IsSkippedTableLine(line)) continue;
    if (signatureSeen) {
      data += line;
    } else if (isSignature(line)) {
      signatureSeen = true;
    } else {
      LogError(L"Table files require signature.");
      return 10;
    }
  }
  if (data.empty()) return 10;

  std::size_t pos = 0;
  PointRecord point;
  while (true) {
    std::size_t next = pos;
    if (!ReadPoint(data, &next, &point)) break;
    points_.push_back(point);
    pos = next;
  }
  SkipSpaces(data, &pos);
  if (pos != data.size()) {
    points_.clear();
    return 10;
  }
  DropRepeats();
  return 1;
}

void CPointTable::DropRepeats() {
  std::vector<PointRecord> byId;
  std::set<std::int32_t> ids;
  for (const PointRecord& p : points_)
    if (ids.insert(p.id).second) byId.push_back(p);
  std::vector<PointRecord> kept;
  std::set<std::pair<std::int32_t, std::int32_t>> positions;
  for (const PointRecord& p : byId)
    if (positions.insert({p.row, p.column}).second) kept.push_back(p);
  points_.swap(kept);
}

std::int32_t CPointTable::Save(const std::wstring& path) const {
  std::vector<std::wstring> lines = {
      kSignature,
      L"# contains point coordinates of the following form: [id : row : column] or [id:row:column]",
      L"# id values must be unique integer values, duplicates will be ignored,",
      L"# row and column values must be integer values within the ranges specific to the target dataset,",
      L"# out of range and duplicate coordinates will be ignored",
      L"",
  };
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";
  for (std::size_t k = 0; k < points_.size(); ++k) {
    const PointRecord& p = points_[k];
    text += FormatText(L"[%d : %d : %d]", p.id, p.row, p.column);
    if ((k + 1) % kPointsPerLine == 0) text += L"\r\n";
  }
  // Never in place: a save cut short keeps the table saved before.
  if (!WriteAtomicTextFile(path, NarrowString(text))) {
    LogError(L"Point table file cannot be opened for saving.");
    return 10;
  }
  return 1;
}

}  // namespace plx
