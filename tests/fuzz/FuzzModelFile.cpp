// The model file opener: the input is the database file itself, opened into a
// new model.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "files/CDB_SQLite3.h"
#include "model/CModel_CAT.h"
#include "files/CreateModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  plx::CDB_SQLite3 store;
  store.Open(plx::CreateModel(1), plxfuzz::ScratchFile("model.kca", data, size));
  return 0;
}
