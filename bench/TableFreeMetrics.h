#pragma once

// The metrics the engine benchmarks select: every one but those that need a
// property table (core areas need the edge depth, contrast the edge contrast
// table, SIMI the similarity table).

namespace plxbench {

inline bool NeedsPropertyTable(int id) {
  return (id >= 10049 && id <= 10063) ||  // patch core area and its deviates
         (id >= 10079 && id <= 10083) ||  // patch SIMI
         (id >= 10094 && id <= 10098) ||  // patch ECON
         (id >= 10158 && id <= 10179) ||  // class core area
         (id >= 10198 && id <= 10203) ||  // class SIMI
         (id >= 10216 && id <= 10223) ||  // class contrast
         (id >= 10290 && id <= 10311) ||  // landscape core area
         (id >= 10330 && id <= 10335) ||  // landscape SIMI
         (id >= 10348 && id <= 10355);    // landscape contrast
}

}  // namespace plxbench
