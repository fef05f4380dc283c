#pragma once
// The folder of one run's temporary files (the whole-landscape sets' patch-ID
// grids): "~plx_run" and a random suffix nobody can guess or take first
// (mkdtemp) in the temporary folder (ChooseTempFolder), made once a run,
// private to its user (mode 700). No other run or user makes a name in it,
// so its grids take plain numbered names with nothing claimed or looked at,
// and a map of a long batch costs what one of a short batch does.
//
// It is a FreshOutputFolder made by MakeTemporary: locked while the process
// holds it, marked, each grid written straight under its name, and never put
// on disk (nothing in it is needed after a crash, so no flush can stop a
// run). It lives as long as something of the run uses it (the engine while
// the run goes, then each set that keeps a grid in it); the last to let it go
// removes what the run recorded, then the folder. A run killed outright
// cannot: the next run that makes such a folder first removes the killed
// run's folder whole, whatever it holds, once its lock and mark prove it a
// killed run's (FreshOutputFolder::RemoveUnfinishedTemporary); so are the
// numbered folders ("~plx_run<n>") of earlier versions.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace plx {

class FreshOutputFolder;

class RunTempFolder {
 public:
  // The prefix of the folders' names, a random suffix follows (a number in
  // earlier versions).
  static constexpr const char* kPrefix = "~plx_run";

  // Chooses the temporary folder (logging when TMPDIR was passed over),
  // clears there what killed runs left (their folders; the claims an earlier
  // version made there), then makes this run's folder under a new random
  // name. Throws plx_exception saying why when no temporary folder can be
  // written or no folder made in it; nothing of this run is then left.
  static std::shared_ptr<RunTempFolder> Make();

  // Removes the folder with what the run recorded in it (FreshOutputFolder::Clear).
  ~RunTempFolder();
  RunTempFolder(const RunTempFolder&) = delete;
  RunTempFolder& operator=(const RunTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // A number never given before in this folder, from 1 up.
  std::int64_t NextNumber() { return ++last_; }

 private:
  RunTempFolder(std::unique_ptr<FreshOutputFolder> folder, std::filesystem::path path);
  std::unique_ptr<FreshOutputFolder> folder_;
  std::filesystem::path path_;
  std::int64_t last_ = 0;
};

}  // namespace plx
