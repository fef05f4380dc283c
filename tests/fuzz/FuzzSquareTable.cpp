// The square table file reader: the input is a *.ksq file, loaded into each
// kind of the model's square tables (their values are checked differently).

#include <cstddef>
#include <cstdint>

#include "ClassTables.h"
#include "FuzzSupport.h"
#include "files/CTable_EdgeContrast.h"
#include "files/CTable_EdgeDepthVARIABLE.h"
#include "files/CTable_Resistance.h"
#include "files/CTable_Similarity.h"

namespace {

template <typename Table>
void LoadInto(const std::wstring& path, const std::shared_ptr<plx::CTable_ClassDescriptors>& descriptors) {
  Table table(descriptors->FirstIndex(), descriptors->EndIndex());
  table.Load(path, descriptors);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  static const auto descriptors = plxfuzz::MakeClassDescriptors();
  const std::wstring path = plxfuzz::ScratchFile("table.ksq", data, size);
  LoadInto<plx::CTable_EdgeDepthVARIABLE>(path, descriptors);
  LoadInto<plx::CTable_EdgeContrast>(path, descriptors);
  LoadInto<plx::CTable_Similarity>(path, descriptors);
  LoadInto<plx::CTable_Resistance>(path, descriptors);
  return 0;
}
