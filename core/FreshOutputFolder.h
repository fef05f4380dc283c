#pragma once
// A numbered folder a run makes for the grids it writes (the moving window's
// "<input>_mw<n>", the kernel runs' "_out/uniform_<n>" and "_out/mwk_<n>").
//
// A grid saved the replace-safe way (a fresh name, a sync of the file, a
// rename, a sync of the folder, a look through the folder for companion
// files) keeps an earlier file of its name whole whatever happens. In a
// folder the run has just made there is no earlier file, and that care costs
// a run with thousands of small grids most of its time. So while the folder
// is open, FileReplacement writes a new grid in it straight under its name,
// and Finish puts all of them on disk at once when the run is done.
//
// Until then the folder holds the file "~plx_unfinished" and this process a
// lock on the folder (flock on the folder itself, dropped by the system when
// the process dies). A run that ends in its process (done, stopped, failed)
// closes its folder: a finished or failed run puts what was written on disk
// and removes the mark; a stopped run leaves the mark on the grids it wrote
// (Abandon). A run killed outright cannot close it: its folder keeps the
// mark too. Either way the folder does not look complete, and once no
// process holds it the next run that makes a folder of the same kind beside
// it removes it.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace plx {

class FreshOutputFolder {
 public:
  // The file that marks a folder whose run has not finished.
  static constexpr const char* kMark = "~plx_unfinished";

  // Makes the folder `path` (never one that exists), marks it unfinished and
  // opens it for new grids. Null on failure, with `error` set: file_exists
  // when an entry has the name already (the caller tries another), the
  // system's error otherwise (nothing is then left at `path`).
  static std::unique_ptr<FreshOutputFolder> Make(const std::filesystem::path& path, std::error_code& error);

  // Finishes the folder unless Finish was called.
  ~FreshOutputFolder();
  FreshOutputFolder(const FreshOutputFolder&) = delete;
  FreshOutputFolder& operator=(const FreshOutputFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // The run is done: puts every file written into the folder on disk (one
  // flush of the file system that holds it), then removes the mark and makes
  // that and the folder's own name durable. Later grids are saved the
  // replace-safe way. False when the flush fails (the mark then stays, as
  // the grids may not have reached the disk) or when called again.
  bool Finish();

  // The run was stopped: a folder that holds nothing but its mark is
  // removed; one that holds grids is let go with its mark, so that it does
  // not look complete, as a killed run's (and, like that one, the next run
  // of the kind beside it removes it). True when the folder stays; false
  // when it was removed or was closed already.
  bool Abandon();

  // Removes the folders in `parent` named `prefix` followed by a number that
  // hold the mark, belong to this user and that no process holds: those of
  // runs that were killed. The mark goes last, so a removal cut short still
  // looks unfinished. Errors are passed over.
  static void RemoveUnfinished(const std::filesystem::path& parent, const std::string& prefix);

  // Whether `folder` is a folder of this process open for new grids.
  static bool IsOpen(const std::filesystem::path& folder);

 private:
  FreshOutputFolder(std::filesystem::path path, int fd);
  void Close();

  std::filesystem::path path_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace plx
