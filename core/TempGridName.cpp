#include "core/TempGridName.h"

#include "core/SaveTurn.h"

namespace plx {

void RemoveUnheldTempGrids(const std::filesystem::path& folder) { const SaveTurn clearing(folder); }

}  // namespace plx
