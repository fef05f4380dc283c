#include "files/CGrd_Batch.h"

#include <filesystem>
#include <fstream>

#include "core/CBatchEntry.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IBatchLiner.h"
#include "core/IChangeTracker.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/PathText.h"
#include "core/TextUtil.h"
#include "files/AtomicTextFile.h"

namespace plx {

namespace fs = std::filesystem;
using plx_io::FsPath;

namespace {

// Trimmed, without comments and empty lines, "GDAL_" removed once. Empty when
// the line is to be skipped.
std::wstring CleanLine(const std::wstring& raw) {
  std::wstring line = TrimSpace(raw);
  if (line.empty() || line[0] == L'#') return std::wstring();
  const std::size_t gdal = line.find(L"GDAL_");
  if (gdal != std::wstring::npos) line.erase(gdal, 5);
  return line;
}

bool SameFileName(const std::wstring& a, const std::wstring& b) { return FileNameText(a) == FileNameText(b); }

// True (and logged) when an entry of `list` other than `skip` has the file name of `info`.
bool IsDuplicate(const std::vector<std::shared_ptr<ILayer_INFO<int>>>& list, const ILayer_INFO<int>& info,
                 const ILayer_INFO<int>* skip = nullptr) {
  for (const auto& e : list) {
    if (e.get() == skip) continue;
    if (SameFileName(e->GetNameExternal(), info.GetNameExternal())) {
      Log(LOG_ERROR, L"A file with this name already exists in the input batch: " +
                         FileNameText(info.GetNameExternal()) + L" rename the file and try again.");
      return true;
    }
  }
  return false;
}

void LogUnsupported(const std::wstring& line) {
  LogError(L"Unsupported input grid type in line: " + line);
}

// The description of a parsed line; none, after the reason was logged, when
// no driver has its format or describing its file failed. A file that cannot
// be described drops its line and no other.
std::shared_ptr<ILayer_INFO<int>> Describe(IBatchLiner& liner, const CBatchEntry& entry, const std::wstring& line) {
  try {
    auto info = liner.LayerInfoFromLine(entry);
    if (!info) LogUnsupported(line);
    return info;
  } catch (const std::exception& e) {
    LogError(FormatText(L"Batch line skipped: %s (%s)", line, WidenString(e.what())));
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<IGrd_Batch> CreateGrd_Batch() { return std::make_shared<CGrd_Batch>(); }

void CGrd_Batch::Add(std::shared_ptr<ILayer_INFO<int>> info) {
  if (IsDuplicate(entries_, *info)) return;
  entries_.push_back(std::move(info));
  GetChangeTracker()->NotifyChanged(true);
}

void CGrd_Batch::RemoveAt(std::int32_t index) {
  entries_.erase(entries_.begin() + index);
  GetChangeTracker()->NotifyChanged(true);
}

void CGrd_Batch::ReplaceAt(std::int32_t index, std::shared_ptr<ILayer_INFO<int>> info) {
  if (IsDuplicate(entries_, *info, entries_[index].get())) return;
  entries_[index] = std::move(info);
  GetChangeTracker()->NotifyChanged(true);
}

std::int32_t CGrd_Batch::SaveFile(const std::wstring& path) {
  IBatchLiner& liner = GetSession()->GetBatchLiner();
  // The list goes out whole through a fresh file beside the target, which
  // replaces it only once every line is on disk: a full disk or a lost share
  // never empties the old file, and a link to the list stays a link.
  std::string bytes;
  for (std::int32_t i = FirstIndex(); i < Count(); ++i) {
    const std::wstring line = liner.LineFromLayerInfo(entries_[i]);
    if (line.empty()) continue;
    // The reader splits at every comma, so such a path cannot come back.
    const std::wstring entryPath = entries_[i]->GetNameExternal();
    if (entryPath.find(L',') != std::wstring::npos)
      Log(LOG_WARNING, FormatText(L"The path of this batch entry contains a comma and cannot be read back "
                                  L"from the batch file: %s",
                                  entryPath));
    // The reader drops the first "GDAL_" of a line, which is in the path
    // here: the entry would come back naming another file.
    if (entryPath.find(L"GDAL_") != std::wstring::npos)
      Log(LOG_WARNING, FormatText(L"The path of this batch entry contains \"GDAL_\" and would be read back "
                                  L"from the batch file without it: %s",
                                  entryPath));
    bytes += NarrowString(line);
    bytes += '\n';
  }
  if (!WriteAtomicTextFile(path, bytes)) {
    Log(LOG_ERROR, FormatText(L"Cannot create batch file: %s", path));
    return STATUS_FAILED;
  }
  return STATUS_OK;
}

std::int32_t CGrd_Batch::LoadFile(const std::wstring& path, bool append) {
  IBatchLiner& liner = GetSession()->GetBatchLiner();
  std::ifstream in;
  // Only a file (or a link to one) is read: a folder holds no lines and a
  // pipe or device would block the reader or never end.
  if (plx_io::IsRegularFile(path)) in.open(FsPath(path), std::ios::in | std::ios::binary);
  if (!in.is_open()) {
    Log(LOG_ERROR, L"Selected batch file could not be opened for reading.");
    return STATUS_FAILED;
  }
  // The entries read are checked against what stays listed and each other.
  Entries result = append ? entries_ : Entries();
  // Every line dropped is counted, so that a run over the list can say that
  // it did not analyse the whole file.
  std::int32_t dropped = 0;
  std::string raw;
  while (std::getline(in, raw)) {
    const std::wstring line = CleanLine(WidenString(raw));
    if (line.empty()) continue;
    const CBatchEntry entry(line.c_str());
    if (!entry.valid) {
      // Skipping it without a word would let a typo drop an input unnoticed
      // while the load reports success.
      Log(LOG_WARNING, L"Invalid batch line skipped: " + line);
      ++dropped;
      continue;
    }
    auto info = Describe(liner, entry, line);
    if (!info || IsDuplicate(result, *info)) {
      ++dropped;
      continue;
    }
    result.push_back(std::move(info));
  }
  if (in.bad()) {
    Log(LOG_ERROR, L"Selected batch file could not be opened for reading.");
    return STATUS_FAILED;
  }
  entries_ = std::move(result);
  linesNotRead_ = dropped;
  return STATUS_OK;
}

std::int32_t CGrd_Batch::AddLine(const std::wstring& rawLine, bool append) {
  const std::wstring line = CleanLine(rawLine);
  if (line.empty()) return STATUS_FAILED;
  const CBatchEntry entry(line.c_str());
  if (!entry.valid) return STATUS_FAILED;
  if (!append) entries_.clear();
  auto info = Describe(GetSession()->GetBatchLiner(), entry, line);
  if (!info) return STATUS_FAILED;
  if (IsDuplicate(entries_, *info)) return STATUS_FAILED;
  entries_.push_back(std::move(info));
  return STATUS_OK;
}

}  // namespace plx
