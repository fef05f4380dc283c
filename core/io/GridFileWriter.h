#pragma once
// Writing a grid file of the program's own drivers (text and raw grids) row by
// row. Every row and the close are checked, so a full disk or an I/O error
// fails the save instead of passing for success; a file written only in part
// is removed, also when a row throws (the exception then goes on).

#include <fstream>
#include <locale>
#include <string>

#include "core/ILog.h"
#include "core/io/FilePath.h"

namespace plx_io {

inline void LogCannotCreate(const std::wstring& target) {
  plx::GetLog()->Add(plx::LOG_ERROR, L"Cannot create file: " + target);
}

// Creates `target` (replacing a file of that name) and lets `fill(out, row)`
// write each landscape row from firstRow up to endRow. Numbers are written in
// the classic locale whatever the user's. False, after logging, when the file
// cannot be created or written completely.
template <typename FillRow>
bool WriteGridFile(const std::wstring& target, std::ios::openmode mode, int firstRow, int endRow, FillRow fill) {
  std::ofstream out(FsPath(target), mode | std::ios::out | std::ios::trunc);
  if (!out.is_open()) {
    LogCannotCreate(target);
    return false;
  }
  out.imbue(std::locale::classic());
  bool ok = true;
  try {
    for (int r = firstRow; ok && r < endRow; ++r) {
      fill(out, r);
      ok = out.good();
    }
  } catch (...) {
    out.close();
    RemovePartialFile(target);
    throw;
  }
  out.close();
  if (!ok || out.fail()) {
    LogCannotCreate(target);
    RemovePartialFile(target);
    return false;
  }
  return true;
}

}  // namespace plx_io
