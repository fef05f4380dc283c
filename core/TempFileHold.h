#pragma once
// Numbered names of files a run makes in folders that many processes and
// users share (the tile and sample ID grids beside the inputs; the temporary
// patch-ID grids "~pid_tmp<n>v" an earlier version wrote in the system's
// temporary folder itself), which a process killed outright (the OOM killer,
// kill -9) never removes.
//
// A run claims a name before it makes anything under it. The claim is a
// record (RecordFile) named after the name, ".<name>~plxclaim": made
// exclusively, so that a name is one run's whatever the users; locked while
// the run lives; and holding the identity of every entry the run makes under
// the name ("<name>" and "<name>." followed by anything): the empty file made
// to take the name (Note), and the files of the grid saved over it, which
// the save's FileSetTransaction tells the claims of its process before the
// names show them (NoteComingEntries). The next SaveTurn in the folder
// removes, of a claim nobody holds, exactly the entries whose identity it
// holds, then the claim: a user's file of any name is never touched, and
// neither is another user's.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/EntryIdentity.h"

namespace plx {

class RecordFile;

class TempFileHold {
 public:
  // Claims `name` (a plain name) in `folder` for this process. Null when a
  // claim of it exists (another run's or this one's); `unusable` is set when
  // it is null because no claim can be made there at all (a folder that
  // cannot be written): the caller then goes on without one.
  static std::unique_ptr<TempFileHold> Claim(const std::filesystem::path& folder, const std::string& name,
                                             bool& unusable);
  // Lets the name go: the claim is removed; what was made under it stays.
  ~TempFileHold();
  TempFileHold(const TempFileHold&) = delete;
  TempFileHold& operator=(const TempFileHold&) = delete;

  // Records that this run made `entry` (a file of the claim's folder under
  // its name). False when it could not be recorded.
  bool Note(const std::filesystem::path& entry);
  const std::string& Name() const { return name_; }

 private:
  TempFileHold(std::filesystem::path folder, std::string name, std::unique_ptr<RecordFile> record);
  friend void NoteComingEntries(const std::filesystem::path&,
                                const std::vector<std::pair<std::string, EntryIdentity>>&);
  bool Records(const std::string& entryName) const;
  bool NoteIdentity(const std::string& entryName, const EntryIdentity& id);

  std::filesystem::path folder_;
  std::optional<EntryIdentity> folder_id_;
  std::string name_;
  std::unique_ptr<RecordFile> record_;
  std::optional<EntryIdentity> id_;  // of the claim's record
};

// Tells the claims of this process in `folder` which entries are about to
// come under their names (each name of the folder with the identity of the
// entry that takes it): each claim records those under its name.
void NoteComingEntries(const std::filesystem::path& folder,
                       const std::vector<std::pair<std::string, EntryIdentity>>& entries);

// Whether the entry of `id` is the record of a claim this process holds (a
// turn passes it over unopened).
bool IsOwnClaim(const EntryIdentity& id);

// Whether `name` is the name of a claim.
bool IsClaimName(const std::string& name);

// Whether `entry` (a name) is one the claim named `claimName` claims:
// "~pid_tmp3v.asc" of ".~pid_tmp3v~plxclaim".
bool IsUnderClaimOf(const std::string& entry, const std::string& claimName);

// Clears the claim `name` of `folder` (the caller holds the folder's lock):
// one of this user's, made here, that no process holds, takes the entries
// whose identity it holds with it, each named in the log, then goes itself.
// One that nobody holds and that is not this user's own, made here and
// naming only entries of its name (a link, a copy, garbage) is left alone
// and named in the log; another user's is left alone.
void ClearAbandonedClaim(const std::filesystem::path& folder, const std::string& name);

// The number of a file name `prefix`, a number, `suffix`, and then nothing or
// a full stop and more ("~pid_tmp3v.asc" for "~pid_tmp" and "v"); -1 when the
// name has another form.
long long TempFileNumber(std::string_view name, std::string_view prefix, std::string_view suffix);

}  // namespace plx
