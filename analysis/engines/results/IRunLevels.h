#pragma once
// The levels one run computes. The engines answer it (IPLX_Engine). The
// saves of a run do not ask it: they write a level's file when a saved set
// holds values of that level (ResultFilesOf), the one rule the automatic
// save and the save-run dialog, which has no engine, can both follow.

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
