// The class descriptor file reader: the input is a *.kcd file, applied to a
// new descriptor table of classes 1, 3, 5 and 7.

#include <cstddef>
#include <cstdint>

#include "ClassTables.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  plxfuzz::MakeClassDescriptors()->Load(plxfuzz::ScratchFile("classes.kcd", data, size));
  return 0;
}
