#include "analysis/engines/results/CResultStreamSet.h"

#include <codecvt>
#include <locale>

#include "core/FilePath.h"
#include "core/TextUtil.h"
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

}  // namespace

bool CResultStreamSet::AnyFailed() const {
  for (const auto* s : {&adjacency, &cell, &patch, &classes, &landscape, &samples}) {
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
