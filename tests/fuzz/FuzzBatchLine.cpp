// The batch line: the input is one line (UTF-8). A line that parses and that
// the session's converter turns into a description must come back from the
// line the converter writes for that description: valid, with the values the
// description holds wherever the line carries them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "core/IBatchLiner.h"
#include "core/ISession.h"
#include "core/plx_exception.h"
#include "core/CBatchEntry.h"
#include "core/TextUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  const std::wstring line = WidenString(std::string(reinterpret_cast<const char*>(data), size));
  const plx::CBatchEntry entry(line.c_str());
  if (!entry.valid) return 0;
  plx::IBatchLiner& liner = plx::GetSession()->GetBatchLiner();
  std::shared_ptr<plx::ILayer_INFO<int>> info;
  try {
    info = liner.LayerInfoFromLine(entry);
  } catch (const plx_exception&) {
    return 0;  // a dataset the driver refuses, reported the core's way
  }
  if (!info) return 0;
  const std::wstring written = liner.LineFromLayerInfo(info);
  // A path that holds a comma cannot be written back; saving the batch file
  // warns about it.
  if (std::wstring(info->GetNameExternal()).find(L',') != std::wstring::npos) return 0;
  const plx::CBatchEntry back(written.c_str());
  if (!back.valid || back.fieldCount != 8) std::abort();
  if (back.path != info->GetNameExternal() || back.band != info->GetBand()) std::abort();
  if (back.background != info->GetBackgroundValue()) std::abort();
  return 0;
}
