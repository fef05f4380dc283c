/*
 * Translates one stored option at a time: Import looks its id up in a table of moved ids and
 * leaves the result in id_ and name_, which GetId and GetName return until the next Import.
 */
#include "files/COptionImporter_From4_01.h"

#include "model/IOptions.h"
#include "model/PlxIds.h"

namespace plx {

void COptionImporter_From4_01::Import(IOptions& options, std::int32_t storedId, const std::wstring& storedName) {
  static const struct {
    std::int32_t stored;
    std::int32_t current;
  } kMoved[] = {{option::DO_STD_PATCH_LEVEL_STATS, option::DO_NSTD_PATCH_LEVEL_STATS},
                {option::DO_STD_CLASS_LEVEL_STATS, option::DO_NSTD_CLASS_LEVEL_STATS},
                {option::DO_STD_LANDS_LEVEL_STATS, option::DO_NSTD_LANDS_LEVEL_STATS},
                {option::DO_MWA_CLASS_LEVEL_STATS, option::DO_XMWA_CLASS_LEVEL_STATS},
                {option::DO_MWA_LANDS_LEVEL_STATS, option::DO_XMWA_LANDS_LEVEL_STATS}};
  for (const auto& m : kMoved) {
    if (m.stored == storedId) {
      id_ = m.current;
      // A moved id takes its name from the option set; the stored name is ignored.
      name_ = options.NameById(m.current);
      return;
    }
  }
  id_ = storedId;
  name_ = storedName;
}

}  // namespace plx
