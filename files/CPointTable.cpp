#include "files/CPointTable.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "core/Format.h"
#include "core/ILog.h"
#include "files/AtomicTextFile.h"
#include "files/TableText.h"
#include "core/TextUtil.h"

namespace plx {

namespace {

const wchar_t kSignature[] = L"KPT_TABLE";
// A file with many lines that are not points names the first few.
constexpr std::size_t kNamedLines = 20;
constexpr std::size_t kShownCharacters = 100;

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

// One point "[id : row : column]" at `at`; false when the text there is not
// one, `at` then where it stopped being one.
bool ReadPoint(const std::wstring& text, std::size_t& at, PointRecord& point) {
  return Expect(text, at, L'[') && ReadInt(text, at, point.id) && Expect(text, at, L':') &&
         ReadInt(text, at, point.row) && Expect(text, at, L':') && ReadInt(text, at, point.col) &&
         Expect(text, at, L']');
}

// The lines after the signature joined without a separator into one text (a
// point, or a number, may run on over a line break), with where each line
// starts in it, so that a text that is not a point is told by its lines.
struct PointText {
  std::wstring data;
  std::vector<std::size_t> starts;    // of each line in `data`
  std::vector<std::int32_t> numbers;  // each line's number in the file, from 1
  std::vector<std::wstring> lines;

  void Add(std::int32_t number, const std::wstring& line) {
    starts.push_back(data.size());
    numbers.push_back(number);
    lines.push_back(line);
    data += line;
  }
  // The line that holds position `at` of `data` (the last one for its end).
  std::size_t LineAt(std::size_t at) const {
    return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
  }
  // Where the line after `line` starts (the end after the last).
  std::size_t After(std::size_t line) const { return line + 1 < starts.size() ? starts[line + 1] : data.size(); }
};

// A point read and the lines it lies on.
struct PlacedPoint {
  PointRecord point;
  std::size_t firstLine, lastLine;
};

// Reads the points of `text`. A text that is not a point condemns the lines
// from the one where it starts to the one where it stops being a point: they
// are marked in `bad`, and the reading goes on at the next line.
std::vector<PlacedPoint> ReadPoints(const PointText& text, std::vector<bool>& bad) {
  std::vector<PlacedPoint> points;
  bad.assign(text.lines.size(), false);
  const std::wstring& data = text.data;
  std::size_t at = 0;
  for (;;) {
    SkipSpace(data, at);
    if (at >= data.size()) return points;
    const std::size_t start = at;
    PointRecord point;
    if (ReadPoint(data, at, point)) {
      points.push_back({point, text.LineAt(start), text.LineAt(at - 1)});
      continue;
    }
    const std::size_t first = text.LineAt(start), last = text.LineAt(std::min(at, data.size() - 1));
    for (std::size_t k = first; k <= last; ++k) bad[k] = true;
    at = text.After(last);
  }
}

bool OnBadLine(const PlacedPoint& p, const std::vector<bool>& bad) {
  for (std::size_t k = p.firstLine; k <= p.lastLine; ++k)
    if (bad[k]) return true;
  return false;
}

// "1 line", "3 lines".
std::wstring Counted(std::size_t n, const wchar_t* one, const wchar_t* several) {
  return FormatText(L"%d %s", n, n == 1 ? one : several);
}

// Each skipped line with its number and text (of many, the first few).
void LogSkippedLines(const std::wstring& path, const PointText& text, const std::vector<bool>& bad) {
  std::size_t named = 0, more = 0;
  for (std::size_t k = 0; k < bad.size(); ++k) {
    if (!bad[k]) continue;
    if (named == kNamedLines) {
      ++more;
      continue;
    }
    ++named;
    std::wstring shown = text.lines[k];
    if (shown.size() > kShownCharacters) shown = shown.substr(0, kShownCharacters) + L"...";
    Log(LOG_WARNING, FormatText(L"Point table file %s, line %d: \"%s\" is not a list of points [id : row : "
                                L"column]; the line is skipped.",
                                path, text.numbers[k], shown));
  }
  if (more > 0)
    Log(LOG_WARNING,
        FormatText(L"Point table file %s: %s skipped.", path, Counted(more, L"more line is", L"more lines are")));
}

// The lines after the signature. False, with the reason logged where the
// format gives one, when the file cannot be read, is not signed or holds
// nothing after the signature.
bool ReadDataLines(const std::wstring& path, PointText& text) {
  std::vector<std::wstring> lines;
  auto isSignature = [](const std::wstring& line) { return line == kSignature; };
  if (!ReadTableTextLines(path, &lines, isSignature)) {
    LogError(L"Point table file cannot be opened for loading.");
    return false;
  }
  bool signature = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::wstring& line = lines[i];
    if (IsSkippedTableLine(line)) continue;
    if (!signature) {
      if (line != kSignature) {
        LogError(L"Table files require signature.");
        return false;
      }
      signature = true;
      continue;
    }
    text.Add(static_cast<std::int32_t>(i + 1), line);
  }
  return !text.data.empty();
}

// What a load left out, and why.
struct Dropped {
  std::size_t badLines = 0;   // lines that are not points (with whatever point they hold)
  std::size_t ids = 0;        // points repeating an id
  std::size_t positions = 0;  // points repeating a position
};

// Keeps the first point of every id, then of every position.
void DropRepeats(std::vector<PointRecord>& points, Dropped& dropped) {
  std::vector<PointRecord> kept;
  std::set<std::int32_t> ids;
  for (const PointRecord& p : points)
    if (ids.insert(p.id).second) kept.push_back(p);
  dropped.ids = points.size() - kept.size();
  points.clear();
  std::set<std::pair<std::int32_t, std::int32_t>> positions;
  for (const PointRecord& p : kept)
    if (positions.insert({p.row, p.col}).second) points.push_back(p);
  dropped.positions = kept.size() - points.size();
}

// One line that says how many points the table keeps and what was dropped,
// when anything was.
void LogDropped(const std::wstring& path, std::size_t kept, const Dropped& d) {
  std::vector<std::wstring> parts;
  if (d.badLines > 0) parts.push_back(Counted(d.badLines, L"line that is not points", L"lines that are not points"));
  if (d.ids > 0) parts.push_back(Counted(d.ids, L"point repeating an id", L"points repeating an id"));
  if (d.positions > 0)
    parts.push_back(Counted(d.positions, L"point repeating a position", L"points repeating a position"));
  if (parts.empty()) return;
  std::wstring list;
  for (const std::wstring& part : parts) list += (list.empty() ? L"" : L", ") + part;
  Log(LOG_WARNING,
      FormatText(L"Point table file %s: %s kept; dropped %s.", path, Counted(kept, L"point", L"points"), list));
}

}  // namespace

int CPointTable::Load(const std::wstring& path) {
  PointText text;
  if (!ReadDataLines(path, text)) return 10;
  std::vector<bool> bad;
  const std::vector<PlacedPoint> read = ReadPoints(text, bad);
  Dropped dropped;
  dropped.badLines = static_cast<std::size_t>(std::count(bad.begin(), bad.end(), true));
  if (dropped.badLines > 0) LogSkippedLines(path, text, bad);
  std::size_t taken = 0;
  for (const PlacedPoint& p : read) {
    if (OnBadLine(p, bad)) continue;
    points_.push_back(p.point);
    points_.back().line = text.numbers[p.firstLine];
    ++taken;
  }
  DropRepeats(points_, dropped);
  LogDropped(path, points_.size(), dropped);
  // A file not one of whose points could be read is no point table.
  return taken > 0 ? 1 : 10;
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
