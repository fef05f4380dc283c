#include "files/CPointTable.h"

#include <set>
#include <sstream>
#include <utility>

#include "core/ILog.h"
#include "files/AtomicTextFile.h"
#include "files/TableText.h"
#include "core/TextUtil.h"

namespace plx {

namespace {

const wchar_t kSignature[] = L"KPT_TABLE";

// Skips table blanks from `at` on.
void SkipSpace(const std::wstring& text, std::size_t& at) {
  while (at < text.size() && IsTableSpace(text[at])) ++at;
}

bool Expect(const std::wstring& text, std::size_t& at, wchar_t c) {
  SkipSpace(text, at);
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

bool ReadInt(const std::wstring& text, std::size_t& at, std::int32_t& value) {
  SkipSpace(text, at);
  const std::size_t used = ParseLeadingInt32(text, at, &value);
  at += used;
  return used != 0;
}

// One point "[id : row : column]" at `at`; false, `at` unspecified, when the
// text there is not one.
bool ReadPoint(const std::wstring& text, std::size_t& at, PointRecord& point) {
  return Expect(text, at, L'[') && ReadInt(text, at, point.id) && Expect(text, at, L':') &&
         ReadInt(text, at, point.row) && Expect(text, at, L':') && ReadInt(text, at, point.col) &&
         Expect(text, at, L']');
}

}  // namespace

int CPointTable::Load(const std::wstring& path) {
  std::vector<std::wstring> lines;
  auto isSignature = [](const std::wstring& line) { return line == kSignature; };
  if (!ReadTableTextLines(path, &lines, isSignature)) {
    LogError(L"Point table file cannot be opened for loading.");
    return 10;
  }
  bool signature = false;
  std::wstring data;
  for (const std::wstring& line : lines) {
    if (IsSkippedTableLine(line)) continue;
    if (!signature) {
      if (line != kSignature) {
        LogError(L"Table files require signature.");
        return 10;
      }
      signature = true;
      continue;
    }
    data += line;
  }
  if (data.empty()) return 10;

  std::size_t at = 0;
  for (;;) {
    SkipSpace(data, at);
    if (at >= data.size()) break;
    PointRecord point;
    if (!ReadPoint(data, at, point)) {
      points_.clear();
      return 10;
    }
    points_.push_back(point);
  }
  DropRepeats();
  return 1;
}

void CPointTable::DropRepeats() {
  std::vector<PointRecord> kept;
  std::set<std::int32_t> ids;
  for (const PointRecord& p : points_)
    if (ids.insert(p.id).second) kept.push_back(p);
  points_.clear();
  std::set<std::pair<std::int32_t, std::int32_t>> positions;
  for (const PointRecord& p : kept)
    if (positions.insert({p.row, p.col}).second) points_.push_back(p);
}

int CPointTable::Save(const std::wstring& path) const {
  std::ostringstream text;
  text << "KPT_TABLE\r\n"
          "# contains point coordinates of the following form: [id : row : column] or [id:row:column]\r\n"
          "# id values must be unique integer values, duplicates will be ignored,\r\n"
          "# row and column values must be integer values within the ranges specific to the target dataset,\r\n"
          "# out of range and duplicate coordinates will be ignored\r\n"
          "\r\n";
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const PointRecord& p = points_[i];
    text << '[' << p.id << " : " << p.row << " : " << p.col << ']';
    if ((i + 1) % 7 == 0) text << "\r\n";
  }
  if (!WriteAtomicTextFile(path, text.str())) {
    LogError(L"Point table file cannot be opened for saving.");
    return 10;
  }
  return 1;
}

std::shared_ptr<IPointTable> CreatePointTable() { return std::make_shared<CPointTable>(); }

}  // namespace plx
