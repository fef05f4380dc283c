#include "analysis/engines/CResultStreamSet.h"

#include <codecvt>
#include <filesystem>
#include <locale>
#include <system_error>

#include "core/ILog.h"
#include "core/TextUtil.h"
#include "core/io/FilePath.h"
#include "files/COutputFileSet.h"

std::shared_ptr<std::wofstream> OpenResultFile(const std::wstring& path) {
  auto stream = std::make_shared<std::wofstream>();
  // The default "C" conversion fails on the first character beyond ASCII and
  // loses the rest of the file; UTF-8 keeps every character.
  stream->imbue(std::locale(stream->getloc(), new std::codecvt_utf8<wchar_t>));
  // A name holding a NUL would create the file named by its part before the
  // NUL: it stays unopened, which the callers report as a file not created.
  if (!plx_io::HoldsNul(path)) stream->open(NarrowString(path), std::ios::out | std::ios::trunc);
  return stream;
}

namespace {

std::shared_ptr<std::wofstream> OpenIf(bool requested, const std::wstring& path) {
  return requested ? OpenResultFile(path) : std::make_shared<std::wofstream>();
}

// The text files of a save, in the order they are opened.
struct TextFile {
  std::shared_ptr<std::wofstream> CResultStreamSet::*stream;
  const wchar_t* extension;
};
const TextFile kTextFiles[] = {{&CResultStreamSet::adjacency, L"adj"},
                               {&CResultStreamSet::patch, L"patch"},
                               {&CResultStreamSet::classes, L"class"},
                               {&CResultStreamSet::landscape, L"land"}};
constexpr std::size_t kTextFileCount = sizeof kTextFiles / sizeof kTextFiles[0];

}  // namespace

bool CResultStreamSet::AnyFailed() const {
  for (const auto* s : {&adjacency, &cell, &patch, &classes, &landscape}) {
    if (*s && (*s)->fail()) return true;
  }
  return false;
}

CResultStreamSet OpenResultStreams(const COutputFileSet& files, bool cell, bool patch, bool cls,
                                   bool land, bool adjacency) {
  CResultStreamSet set;
  set.cell = OpenIf(cell, files.GetCellFile());
  set.patch = OpenIf(patch, files.GetPatchFile());
  set.classes = OpenIf(cls, files.GetClassFile());
  set.landscape = OpenIf(land, files.GetLandFile());
  set.adjacency = OpenIf(adjacency, files.GetAdjFile());
  set.adjacencyRequested = adjacency;
  return set;
}

bool OpenResultTextFiles(const std::wstring& base, CResultStreamSet& files) {
  std::wstring names[kTextFileCount];
  bool existed[kTextFileCount];
  bool opened = true;
  for (std::size_t i = 0; i < kTextFileCount; ++i) {
    names[i] = ReplaceExtensionText(base, kTextFiles[i].extension);
    existed[i] = PathExists(names[i]);
    std::shared_ptr<std::wofstream>& stream = files.*kTextFiles[i].stream;
    stream = OpenResultFile(names[i]);
    if (!stream->is_open() || stream->fail()) {
      if (auto log = plx::GetLog()) log->Add(plx::LOG_ERROR, L"Cannot create file: " + names[i]);
      opened = false;
    }
  }
  if (opened) return true;
  for (std::size_t i = 0; i < kTextFileCount; ++i) {
    (files.*kTextFiles[i].stream)->close();
    std::error_code ec;
    if (!existed[i]) std::filesystem::remove(std::filesystem::path(NarrowString(names[i])), ec);
  }
  return false;
}

bool CloseResultTextFiles(CResultStreamSet& files) {
  bool sound = true;
  for (const TextFile& file : kTextFiles) {
    std::shared_ptr<std::wofstream>& stream = files.*file.stream;
    if (!stream) continue;
    stream->close();
    if (stream->fail()) sound = false;
  }
  return sound;
}
