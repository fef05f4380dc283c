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
// the process dies). The mark records what the run made: the device and
// inode of the folder and of the mark itself. A run that ends in its process
// (done, stopped, failed) closes its folder: a finished or failed run puts
// what was written on disk and removes the mark; a stopped run, or one whose
// grids could not be put on disk, keeps the folder with what it wrote and
// an empty mark (Abandon): the folder does not look complete, and it is the
// user's now, told of in the run's last line. A run killed outright cannot close
// its folder: its mark keeps the record. Only such a folder, which no
// process holds and whose record names the very folder and mark it lies in,
// is removed by the next run that makes a folder of the same kind beside it;
// a name of the kind, or a mark without that record (an earlier version's,
// one copied with the folder, one made by hand), is no proof, and such a
// folder stays whatever it holds.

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
  // replace-safe way. False when the flush fails (the mark then stays,
  // emptied as by Abandon, as the grids may not have reached the disk) or
  // when called again.
  bool Finish();

  // The run was stopped: a folder that holds nothing but its mark is
  // removed; one that holds grids is let go with its mark emptied, so that
  // it does not look complete and no later run takes it for a killed run's.
  // True when the folder stays; false when it was removed or was closed
  // already.
  bool Abandon();

  // Removes the folders in `parent` named `prefix` followed by a number that
  // killed runs left: each this user's, held by no process, with a mark that
  // records this folder and this mark, and holding files only (a run makes no
  // folder or link in it: such an entry is the user's, and the folder is then
  // kept whole, with a log line). Each file removed and the folder are named
  // in the log; the mark goes last, so a removal cut short still looks
  // unfinished. Errors are passed over.
  static void RemoveUnfinished(const std::filesystem::path& parent, const std::string& prefix);

  // Whether `folder` is a folder of this process open for new grids.
  static bool IsOpen(const std::filesystem::path& folder);

 private:
  FreshOutputFolder(std::filesystem::path path, int fd);
  void Close();
  // Empties the mark: the folder is kept as it is, unfinished, and is no
  // longer a killed run's to remove.
  void DropRecord();

  std::filesystem::path path_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace plx
