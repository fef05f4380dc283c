// The sample point table reader: the input is a *.kpt file. A table that loads
// must come back whole from the file it saves.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "files/CPointTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  plx::CPointTable table;
  if (table.Load(plxfuzz::ScratchFile("points.kpt", data, size)) != 1) return 0;
  const std::wstring copy = plxfuzz::ScratchFile("copy.kpt", nullptr, 0);
  if (table.Save(copy) != 1) std::abort();
  plx::CPointTable back;
  if (back.Load(copy) != 1 || back.Count() != table.Count()) std::abort();
  for (int k = 0; k < table.Count(); ++k) {
    const plx::PointRecord a = table.At(k), b = back.At(k);
    if (a.id != b.id || a.row != b.row || a.column != b.column) std::abort();
  }
  return 0;
}
