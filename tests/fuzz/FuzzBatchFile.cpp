// The batch file reader: the input is a batch file, read into a new batch list
// through the session's converter.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/plx_exception.h"
#include "model/IGrd_Batch.h"
#include "files/CGrd_Batch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  std::shared_ptr<plx::IGrd_Batch> batch = plx::CreateGrd_Batch();
  try {
    batch->LoadFile(plxfuzz::ScratchFile("list.kbt", data, size), false);
  } catch (const plx_exception&) {
    // a dataset the driver refuses, reported the core's way
  }
  return 0;
}
