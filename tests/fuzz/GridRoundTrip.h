#pragma once
// The check the grid targets share: a layer that a driver loaded, saved by the
// same driver and loaded again, holds the same class values cell by cell.

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/ILayer_INT32.h"
#include "core/ISession.h"
#include "core/IIODrv.h"

namespace plxfuzz {

inline std::vector<std::int32_t> ClassValues(plx::ILayer_INT32& layer) {
  const int cols = layer.GetEndCol() - layer.GetFirstCol();
  std::vector<std::int32_t> values;
  std::vector<std::int32_t> row(static_cast<std::size_t>(cols));
  for (int r = layer.GetFirstRow(); r < layer.GetEndRow(); ++r) {
    layer.GetRow(r, row.data());
    values.insert(values.end(), row.begin(), row.end());
  }
  return values;
}

// Aborts (a finding) when the reloaded grid differs from the loaded one. A
// save the driver refuses (a value its format cannot hold) ends the check.
inline void CheckRoundTrip(plx_io::IIODrv& driver, const std::shared_ptr<plx::ILayer_INT32>& layer,
                           const std::wstring& copyPath) {
  std::shared_ptr<plx::ILayer_INFO<int>> info(layer->GetInfo()->CloneINT32());
  info->SetNameExternal(copyPath.c_str());
  try {
    if (!driver.SaveINT32(layer, copyPath, 0)) return;
  } catch (const std::exception&) {
    return;
  }
  std::shared_ptr<plx::ILayer_INT32> again = driver.LoadLayer(info, plx::GetSession());
  if (!again || ClassValues(*again) != ClassValues(*layer)) std::abort();
}

}  // namespace plxfuzz
