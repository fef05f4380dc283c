#pragma once
// Writing a grid file of the program's own drivers (text and raw grids) row by
// row. The rows go to a fresh file beside the target, which takes the
// target's name only once every row is written and on disk: a full disk, an
// I/O error or a row that throws fails the save (the exception then goes on)
// and leaves a file already stored under the name as it was, with no fresh
// file behind. So does a stop, in a save that may stop
// (ThreadStopReporter::StoppableSaves).

#include <unistd.h>

#include <fstream>
#include <locale>
#include <string>

#include "core/FileReplacement.h"
#include "core/ILog.h"
#include "core/ThreadStopReporter.h"

namespace plx_io {

inline void LogCannotCreate(const std::wstring& target) {
  plx::LogError(L"Cannot create file: " + target);
}

// Makes `target` (replacing a file of that name) and lets `fill(out, row)`
// write each landscape row from firstRow up to endRow. Numbers are written in
// the classic locale whatever the user's. False, after logging, when the file
// cannot be created or written completely.
template <typename FillRow>
bool WriteGridFile(const std::wstring& target, std::ios::openmode mode, int firstRow, int endRow, FillRow fill) {
  plx::FileReplacement save;
  const int fd = save.Prepare(target) ? save.OpenFresh() : -1;
  if (fd < 0) {
    LogCannotCreate(target);
    return false;
  }
  ::close(fd);
  std::ofstream out(save.Fresh(), mode | std::ios::out | std::ios::trunc);
  if (!out.is_open()) {
    LogCannotCreate(target);
    return false;
  }
  out.imbue(std::locale::classic());
  bool ok = true;
  try {
    for (int r = firstRow; ok && r < endRow; ++r) {
      plx::ThreadStopReporter::ThrowIfSaveStopRequested();  // a grid nobody keeps after a stop
      fill(out, r);
      ok = out.good();
    }
  } catch (...) {
    out.close();
    throw;  // the fresh file goes with `save`
  }
  out.close();
  if (!ok || out.fail()) {
    LogCannotCreate(target);
    return false;
  }
  // A flush that failed is said as such by the save.
  if (!save.Commit()) {
    if (!save.FlushError()) LogCannotCreate(target);
    return false;
  }
  return true;
}

}  // namespace plx_io
