#include "core/io/CIODrv_ASCII.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/CCheckPointHistory.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IUI.h"
#include "core/TextUtil.h"
#include "core/ThreadStopReporter.h"
#include "core/io/BuiltinLayers.h"
#include "core/io/GridFileWriter.h"
#include "core/io/ValidateLayerInfo.h"

namespace plx_io {

namespace {

const DriverIdentity kIdentity = {
    L"460A5C48-CE0B-4ead-B3B9-BA4FFD118AC2",
    L"Raw ASCII grid",
    L".asc",
    L"IDF_ASCII",
    L"Loads and saves datasets as ASCII files (text)",
    L"Pick an ASCII file",
    L"ASCII files (*.asc)|*.asc|All files (*.*)|*.*",
    L"ASCII file selection cancelled.",
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads optionally signed decimal integers of the signed 32-bit range, one
// after the other, until a read fails: at the end, at a character that cannot
// start a number, or at a number out of range. Returns where reading stopped
// (the text's size when it reached the end).
std::size_t ParseIntegers(const std::string& text, std::vector<std::int32_t>& out) {
  const char* const begin = text.data();
  const char* p = begin;
  const char* const end = p + text.size();
  // A run's stop is looked for between blocks of values (a few milliseconds).
  constexpr std::size_t kValuesPerLook = 1 << 20;
  for (std::size_t look = kValuesPerLook;; --look) {
    if (look == 0) {
      plx::ThreadStopReporter::ThrowIfStopRequested();
      look = kValuesPerLook;
    }
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) return text.size();
    bool negative = false;
    if (*p == '+' || *p == '-') {
      negative = *p == '-';
      ++p;
    }
    if (p == end || *p < '0' || *p > '9') return static_cast<std::size_t>(p - begin);
    std::int64_t v = 0;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    while (p < end && *p >= '0' && *p <= '9') {
      v = v * 10 + (*p - '0');
      if (v > limit) return static_cast<std::size_t>(p - begin);
      ++p;
    }
    out.push_back(static_cast<std::int32_t>(negative ? -v : v));
  }
}

// The rest of the file, in pieces of a few megabytes: a run's stop is looked
// for between them.
void ReadText(std::ifstream& in, std::string& text) {
  constexpr std::size_t kPiece = std::size_t{8} << 20;
  for (;;) {
    plx::ThreadStopReporter::ThrowIfStopRequested();
    const std::size_t had = text.size();
    // Within the room reserved for the file's size, so that its last piece
    // does not grow the text past it.
    const std::size_t piece = text.capacity() > had ? std::min(kPiece, text.capacity() - had) : kPiece;
    text.resize(had + piece);
    in.read(&text[had], static_cast<std::streamsize>(piece));
    text.resize(had + static_cast<std::size_t>(in.gcount()));
    if (!in) return;
  }
}

// Where the reading of a text grid stopped, for the user: the line (from 1)
// and the whole blank-separated piece of text the reader could not take.
struct StopPlace {
  std::size_t line = 0;
  std::string piece;
  bool insidePiece = false;  // the piece began with digits that were read as a value
};

StopPlace FindStopPlace(const std::string& text, std::size_t stop) {
  std::size_t first = stop;
  while (first > 0 && !IsBlank(text[first - 1])) --first;
  std::size_t last = stop;
  while (last < text.size() && !IsBlank(text[last])) ++last;
  StopPlace place;
  place.line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + first, '\n'));
  constexpr std::size_t kShown = 40;  // a long piece (a header line glued together) is cut
  place.piece = text.substr(first, std::min(last - first, kShown));
  if (last - first > kShown) place.piece += "...";
  for (char& c : place.piece)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // a binary file shows no control codes
  // "12.5" stopped at its point after 12 was taken; "2147483648" and "x"
  // stopped without a value.
  place.insidePiece = stop > first && std::isdigit(static_cast<unsigned char>(text[stop - 1])) &&
                      !std::isdigit(static_cast<unsigned char>(text[stop]));
  return place;
}

void LogStopPlace(const StopPlace& place) {
  plx::Log(plx::LOG_ERROR,
           plx::FormatText(L"Line %d holds \"%s\", which is not a whole number: a text grid holds whole "
                           L"numbers only, separated by blanks, without a header.",
                           place.line, WidenString(place.piece)));
}

// How much of a text grid is read to judge it before a run: a binary format
// shows itself in its first bytes, and a header ("ncols 400") or a word in
// place of the first row in its first line. What else a text grid may hold
// wrongly (a word further down, too few values) is found by loading, which
// names the line.
constexpr std::size_t kHeadBytes = 4096;

// Where the first line of a text grid that holds anything stops being whole
// numbers, when the loader would refuse the grid for it: the values before
// the stop do not fill the grid's `cells` (text after the last value is not
// read), or the stop cuts a value such as 7.5. `head` is the file's first
// bytes, `whole` whether they are all of it; a line that runs past them is
// judged up to its last whole piece.
std::optional<StopPlace> FirstLineStop(const std::string& head, bool whole, std::int64_t cells) {
  std::size_t first = 0;
  while (first < head.size() && IsBlank(head[first])) ++first;
  std::size_t end = head.find('\n', first);
  if (end == std::string::npos) {
    end = head.size();
    if (!whole)
      while (end > first && !IsBlank(head[end - 1])) --end;
  }
  const std::string text = head.substr(0, end);
  std::vector<std::int32_t> values;
  const std::size_t stop = ParseIntegers(text, values);
  if (stop == text.size()) return std::nullopt;
  const StopPlace place = FindStopPlace(text, stop);
  if (static_cast<std::int64_t>(values.size()) >= cells && !place.insidePiece) return std::nullopt;
  return place;
}

// The box shown when a picked grid's attributes do not hold: the log window
// may be hidden, so the box itself says what is wrong and, when the grid's
// size is missing, that a headerless grid's size is typed before its file is
// picked.
std::wstring InvalidAttributesText(const plx::ILayer_INFO<int>& info, const MessageList& list) {
  std::wstring text = L"Layer attributes are not valid, see log window for more info. ";
  for (const MessageList::Entry& e : list.Entries()) text += L"\n" + e.text;
  if (info.GetRowCount() < 1 || info.GetColCount() < 1 || !(info.GetCellSize() > 0.0))
    text += L"\nA text grid has no header: enter its row count, column count and cell size first, then pick its "
            L"file again.";
  return text;
}

}  // namespace

CIODrv_ASCII::CIODrv_ASCII() : CIODrv_Common(kIdentity) { plx::PushCheckPoint(201); }

bool CIODrv_ASCII::AcceptsMode(std::int32_t value) {
  plx::PushCheckPoint(203);
  return CIODrv_Common::AcceptsMode(value);
}

std::shared_ptr<plx::ILayer_INFO<int>> CIODrv_ASCII::BrowseAndValidate(std::shared_ptr<plx::IUI> ui,
                                                                      std::shared_ptr<plx::ILayer_INFO<int>> info) {
  plx::PushCheckPoint(204);
  const std::wstring path = Browse(ui);
  if (path.empty()) return info;
  info->SetNameExternal(path.c_str());
  const MessageList list = ValidateLayerInfo(*info);
  if (!list.empty()) {
    ui->ShowMessage(InvalidAttributesText(*info, list), L"ERROR", 0);
    list.FlushToLog();
  }
  return info;
}

MessageList CIODrv_ASCII::RasterRefusals(const plx::ILayer_INFO<int>& info) {
  MessageList list;
  const std::wstring path = info.GetNameExternal();
  std::ifstream in;
  if (IsRegularFile(path)) in.open(FsPath(path), std::ios::in | std::ios::binary);
  if (!in.is_open()) return list;
  std::string head(kHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  const auto binary = std::find_if(head.begin(), head.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && !IsBlank(c)) || u == 0x7f;
  });
  if (binary == head.end()) {
    const bool whole = head.size() < kHeadBytes || in.peek() == EOF;
    const std::int64_t cells = static_cast<std::int64_t>(info.GetRowCount()) * info.GetColCount();
    if (const std::optional<StopPlace> stop = FirstLineStop(head, whole, cells))
      list.AddIf(plx::LOG_ERROR,
                 plx::FormatText(L"The file %s cannot be read as a text grid: line %d holds \"%s\", which is not a "
                                 L"whole number. A text grid holds whole numbers only, separated by blanks, without "
                                 L"a header: remove its header lines, or choose the data type of the file's own "
                                 L"format.",
                                 path, stop->line, WidenString(stop->piece)));
    return list;
  }
  list.AddIf(plx::LOG_ERROR,
             plx::FormatText(L"The file %s cannot be read as a text grid: its byte %d holds 0x%02X, which no text "
                             L"holds (the file is of another format). Choose the data type of the file's own format.",
                             path, static_cast<int>(binary - head.begin()) + 1,
                             static_cast<int>(static_cast<unsigned char>(*binary))));
  return list;
}

std::shared_ptr<plx::ILayer_INT32> CIODrv_ASCII::LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info,
                                                           std::shared_ptr<plx::ISession> session) {
  plx::PushCheckPoint(201);
  const MessageList list = ValidateLayerInfo(*info);
  if (!list.empty()) {
    list.FlushToLog();
    return nullptr;
  }
  const std::wstring path = info->GetNameExternal();
  std::ifstream in;
  if (IsRegularFile(path)) in.open(FsPath(path), std::ios::in | std::ios::binary);
  std::string text;
  if (in.is_open()) {
    // Read at its size where it has one: grown as it comes, the text and
    // the values below would take up to twice their room while loading.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(FsPath(path), error);
    if (!error && size < text.max_size()) text.reserve(static_cast<std::size_t>(size) + 1);
    ReadText(in, text);
  }
  if (!in.is_open() || in.bad()) {
    plx::Log(plx::LOG_ERROR, plx::FormatText(L"Cannot open file: %s", path));
    return nullptr;
  }
  std::vector<std::int32_t> values;
  // Every value takes a character and a blank after it at least.
  const std::int64_t expectedCells = static_cast<std::int64_t>(info->GetRowCount()) * info->GetColCount();
  if (expectedCells > 0) values.reserve(std::min<std::size_t>(static_cast<std::size_t>(expectedCells), text.size() / 2 + 1));
  const std::size_t stop = ParseIntegers(text, values);
  const bool stopped = stop < text.size();
  const StopPlace place = stopped ? FindStopPlace(text, stop) : StopPlace();
  text.clear();
  text.shrink_to_fit();

  const std::int64_t cols = info->GetColCount();
  const std::int64_t expected = static_cast<std::int64_t>(info->GetRowCount()) * cols;
  if (static_cast<std::int64_t>(values.size()) != expected) {
    plx::Log(plx::LOG_ERROR,
             plx::FormatText(L"Size mismatch, expecting %d elements, found %d.", expected, values.size()));
    if (stopped) LogStopPlace(place);
    return nullptr;
  }
  // Text after the last value is not read; but a last value cut from a piece
  // such as 7.5 is not the cell's value.
  if (stopped && place.insidePiece) {
    LogStopPlace(place);
    return nullptr;
  }
  // The factory says why when no layer is made.
  auto layer = CreateLayerForLoad(session, info);
  if (!layer) return nullptr;
  const int first = layer->GetFirstRow();
  for (int m = 0; first + m < layer->GetEndRow(); ++m) {
    plx::ThreadStopReporter::ThrowIfStopRequested();
    if (!layer->SetRow(first + m, values.data() + m * cols)) return nullptr;
  }
  return layer;
}

bool CIODrv_ASCII::SaveINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path, std::int32_t mode) {
  plx::PushCheckPoint(201);
  const std::wstring target = SaveTarget(path, layer->GetInfo()->GetNameExternal());
  const int n = layer->GetEndCol() - layer->GetFirstCol();
  std::vector<std::int32_t> row(static_cast<std::size_t>(n));
  return WriteGridFile(target, std::ios::openmode(), layer->GetFirstRow(), layer->GetEndRow(),
                       [&](std::ofstream& out, int r) {
                         layer->GetRow(r, row.data());
                         for (int c = 0; c < n; ++c) {
                           if (mode == 2) out << static_cast<float>(row[c]) << ' ';
                           else out << row[c] << ' ';
                         }
                         out << '\n';
                       });
}

bool CIODrv_ASCII::SaveFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path, std::int32_t) {
  plx::PushCheckPoint(201);
  const std::wstring target = SaveTarget(path, layer->GetInfo()->GetNameExternal());
  const int n = layer->GetEndCol() - layer->GetFirstCol();
  std::vector<float> row(static_cast<std::size_t>(n));
  return WriteGridFile(target, std::ios::openmode(), layer->GetFirstRow(), layer->GetEndRow(),
                       [&](std::ofstream& out, int r) {
                         layer->GetRow(r, row.data());
                         for (int c = 0; c < n; ++c) out << row[c] << ' ';
                         out << '\n';
                       });
}

}  // namespace plx_io
