// The sample point table reader: the input is a *.kpt file. A table that loads
// must come back whole from the file it saves.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "files/IPointTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  auto table = plx::CreatePointTable();
  if (table->Load(plxfuzz::ScratchFile("points.kpt", data, size)) != 1) return 0;
  const std::wstring copy = plxfuzz::ScratchFile("copy.kpt", nullptr, 0);
  if (table->Save(copy) != 1) std::abort();
  auto back = plx::CreatePointTable();
  if (back->Load(copy) != 1 || back->Count() != table->Count()) std::abort();
  for (std::int32_t k = 0; k < table->Count(); ++k) {
    const plx::PointRecord& a = table->At(k);
    const plx::PointRecord& b = back->At(k);
    if (a.id != b.id || a.row != b.row || a.col != b.col) std::abort();
  }
  return 0;
}
