// The linear table file reader: the input is a *.kln file, loaded into the
// model's source probability table.

#include <cstddef>
#include <cstdint>

#include "ClassTables.h"
#include "FuzzSupport.h"
#include "files/CTable_SourceProbability.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  static const auto descriptors = plxfuzz::MakeClassDescriptors();
  plx::CTable_SourceProbability table(descriptors->FirstIndex(), descriptors->EndIndex());
  table.Load(plxfuzz::ScratchFile("table.kln", data, size), descriptors);
  return 0;
}
