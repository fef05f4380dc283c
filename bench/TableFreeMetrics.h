#pragma once

// The metrics the engine benchmarks select: every one but those that need a
// property table (core areas need the edge depth, contrast the edge contrast
// table, SIMI the similarity table).

#include "model/PlxIds.h"

namespace plxbench {

inline bool NeedsPropertyTable(int id) {
  using namespace plx::metric;
  return (id >= pCORE && id <= pCAI_LPS) ||     // patch core area and its deviates
         (id >= pSIMI && id <= pSIMI_LPS) ||    // patch SIMI
         (id >= pECON && id <= pECON_LPS) ||    // patch ECON
         (id >= cTCA && id <= cCAI_CV) ||       // class core area
         (id >= cSIMI_MN && id <= cSIMI_CV) ||  // class SIMI
         (id >= cCWED && id <= cECON_CV) ||     // class contrast
         (id >= lTCA && id <= lCAI_CV) ||       // landscape core area
         (id >= lSIMI_MN && id <= lSIMI_CV) ||  // landscape SIMI
         (id >= lCWED && id <= lECON_CV);       // landscape contrast
}

}  // namespace plxbench
