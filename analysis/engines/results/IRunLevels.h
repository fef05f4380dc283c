#pragma once
// The levels one run computed, which decide the result files its save opens.
// The engines answer it (IPLX_Engine); the saving of a run asks no more of
// an engine than this, so it lives here, below the engines.

namespace plx {

class IRunLevels {
 public:
  virtual bool IsCellLevel() = 0;
  virtual bool IsPatchLevel() = 0;
  virtual bool IsClassLevel() = 0;
  virtual bool IsLandscapeLevel() = 0;
  virtual ~IRunLevels() = default;
};

}  // namespace plx
