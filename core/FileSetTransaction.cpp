#include "core/FileSetTransaction.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>
#include <map>
#include <new>
#include <optional>

#include "core/EntryIdentity.h"
#include "core/FilePath.h"
#include "core/FileSetPlan.h"
#include "core/FileSetRecord.h"
#include "core/FolderHandle.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/RecordFile.h"
#include "core/SaveTurn.h"
#include "core/TempFileHold.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNumber = 1000;

// The name of the user of `uid`, or the number where the system knows none.
std::wstring UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return WidenString(found->pw_name);
  return std::to_wstring(uid);
}

// In a folder with the sticky bit (a shared folder such as /tmp), only the
// owner of an entry may move it: a save of another user's base fails there
// with nothing but a permission error. Says whose entry holds the name.
void ExplainRefusal(const FolderHandle& folder, const fs::path& shown, const std::string& name,
                    std::error_code error) {
  if (error != std::errc::operation_not_permitted && error != std::errc::permission_denied) return;
  struct stat dir {}, entry {};
  if (::fstat(folder.Fd(), &dir) != 0 || !(dir.st_mode & S_ISVTX) ||
      ::fstatat(folder.Fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || entry.st_uid == ::geteuid())
    return;
  Log(LOG_ERROR, FormatText(L"%s belongs to the user %s: in this shared folder only that user can move or replace "
                            L"it, so this save cannot put its files under that name.",
                            WidenString((shown / name).u8string()), UserName(entry.st_uid)));
}

// Takes the steps done back; false when a name is taken meanwhile or memory
// runs out on the way: the record, marked for undoing, then stays for the
// next turn, which finishes the undo.
bool UndoSteps(const FolderHandle& folder, const std::vector<PlanStep>& steps) {
  try {
    std::string blocked;
    return CarryBack(folder, steps, blocked);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

FileSetTransaction::FileSetTransaction(fs::path folder, std::string base)
    : folder_(folder.empty() ? fs::path(".") : std::move(folder)),
      base_(std::move(base)),
      handle_(std::make_unique<FolderHandle>(folder_)) {}

FileSetTransaction::FileSetTransaction(const FolderHandle& folder, std::string base)
    : folder_(folder.Path()), base_(std::move(base)), handle_(std::make_unique<FolderHandle>(folder)) {}

FileSetTransaction::~FileSetTransaction() { Abandon(); }

std::string FileSetTransaction::FreshBase() const { return FreshName(base_, number_, ""); }

fs::path FileSetTransaction::FreshPath(const std::string& rest) const {
  return handle_->Through(FreshName(base_, number_, rest));
}

fs::path FileSetTransaction::TargetPath(const std::string& rest) const { return handle_->Through(base_ + rest); }

bool FileSetTransaction::Begin() {
  if (Begun()) Abandon();
  const std::optional<EntryIdentity> folder = handle_->Identity();
  if (!folder) return false;
  for (int n = 1; n <= kMaxNumber; ++n) {
    const std::string number = std::to_string(n);
    // A number is free only when no name of the base carries it: a
    // companion file a library named after a fresh file, or a user's file
    // that happens to look like one.
    const std::string fresh = FreshName(base_, number, "");
    std::error_code ec;
    bool taken = false;
    for (const std::string& name : handle_->NamesStartingWith(fresh, ec))
      taken = taken || name.size() == fresh.size() || !std::isdigit(static_cast<unsigned char>(name[fresh.size()]));
    if (ec) return false;
    if (taken) continue;
    std::error_code error;
    record_ = RecordFile::Make(handle_->Through(RecordName(number)), kRecordKind,
                               RecordMakerFields(base_, number, *folder), true, error, true);
    if (record_) {
      number_ = number;
      return true;
    }
    if (error != std::errc::file_exists) return false;
  }
  return false;
}

bool FileSetTransaction::NoteFresh(const std::string& rest) {
  if (!Begun()) return false;
  const std::optional<EntryIdentity> id = handle_->IdentityOf(FreshName(base_, number_, rest));
  return id && Note(rest, *id);
}

bool FileSetTransaction::NoteFreshAs(const std::string& rest, const EntryIdentity& id) {
  return Begun() && Note(rest, id);
}

int FileSetTransaction::CreateFresh(const std::string& rest) {
  if (!Begun()) return -1;
  const int fd = ::openat(handle_->Fd(), FreshName(base_, number_, rest).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  struct stat st {};
  if (fd < 0 || (::fstat(fd, &st) == 0 && Note(rest, IdentityOfStat(st)))) return fd;
  ::close(fd);
  ::unlinkat(handle_->Fd(), FreshName(base_, number_, rest).c_str(), 0);
  return -1;
}

bool FileSetTransaction::CreateFreshFolder(const std::string& rest) {
  if (!Begun() || ::mkdirat(handle_->Fd(), FreshName(base_, number_, rest).c_str(), 0777) != 0) return false;
  if (NoteFresh(rest)) return true;
  ::unlinkat(handle_->Fd(), FreshName(base_, number_, rest).c_str(), AT_REMOVEDIR);
  return false;
}

bool FileSetTransaction::DropFresh(const std::string& rest) {
  if (!Begun()) return true;
  const std::string name = FreshName(base_, number_, rest);
  bool dropped = true;
  for (auto it = made_.begin(); it != made_.end();) {
    if (it->first != rest) {
      ++it;
      continue;
    }
    if (handle_->IsEntry(name, it->second) && !handle_->RemoveEntry(name, it->second)) dropped = false;
    else it = made_.erase(it);
    if (!dropped) break;
  }
  return dropped;
}

bool FileSetTransaction::NoteInside(const std::string& rest, const std::vector<std::string>& names) {
  if (!Begun() || names.empty()) return Begun();
  const std::string folderName = FreshName(base_, number_, rest);
  const FolderHandle inner(handle_->Through(folderName));
  const std::optional<EntryIdentity> folder = handle_->IdentityOf(folderName);
  if (!inner.Open() || !folder || inner.Identity() != folder) return false;
  std::vector<std::string> fields;
  for (const std::string& name : names) {
    const std::optional<EntryIdentity> id = IsPlainName(name) ? inner.IdentityOf(name) : std::nullopt;
    if (!id) return false;
    for (std::string& field : InsideFields(rest, name, *id)) fields.push_back(std::move(field));
  }
  // As with Note: the plan, put on disk before the first rename, takes it
  // along.
  return record_->Append(fields, false);
}

bool FileSetTransaction::NoteComingInside(const std::string& rest, const std::vector<std::string>& names) {
  if (!Begun() || names.empty()) return Begun();
  std::vector<std::string> fields;
  for (const std::string& name : names) {
    if (!IsPlainName(name)) return false;
    for (std::string& field : ComingFields(rest, name)) fields.push_back(std::move(field));
  }
  // As with Note: not put on disk by itself. A machine that stops before the
  // plan is on disk loses what the kernel had not written, the names too.
  return record_->Append(fields, false);
}

bool FileSetTransaction::Note(const std::string& rest, const EntryIdentity& id) {
  for (const auto& [known, knownId] : made_)
    if (known == rest && knownId.IsSameState(id)) return true;
  // Not put on disk by itself: the plan, put on disk before the first rename,
  // takes it along, and until then a machine that stops leaves at worst a
  // fresh entry unrecorded, which stays.
  if (!record_->Append(FreshFields(rest, id), false)) return false;
  made_.emplace_back(rest, id);
  return true;
}

void FileSetTransaction::KeepAside(const std::string& rest, int n) { intents_.push_back({Kind::kKeep, rest, n}); }

void FileSetTransaction::SetAside(const std::string& rest) { intents_.push_back({Kind::kAside, rest, 0}); }

void FileSetTransaction::Place(const std::string& rest) { intents_.push_back({Kind::kPlace, rest, 0}); }


void FileSetTransaction::Replace(const std::string& rest) { intents_.push_back({Kind::kReplace, rest, 0}); }

bool FileSetTransaction::Fail(const std::string& name, std::error_code error) {
  failed_name_ = name;
  failed_error_ = error;
  intents_.clear();
  return false;
}

// The steps in the order they run, each with the identity of its entry as it
// is now; false (failed) when a fresh entry is missing or a name belongs to an
// unfinished save.
bool FileSetTransaction::Plan(const SaveTurn& turn, std::vector<PlanStep>& steps) {
  const auto isOut = [](Kind kind) { return kind == Kind::kKeep || kind == Kind::kAside; };
  const auto mainOf = [this](const std::function<bool(const Intent&)>& of) -> const Intent* {
    for (const std::string& rest : main_)
      for (const Intent& intent : intents_)
        if (intent.rest == rest && of(intent)) return &intent;
    return nullptr;
  };
  const Intent* outMain = mainOf([&](const Intent& i) { return isOut(i.kind); });
  const Intent* inMain = mainOf([&](const Intent& i) { return !isOut(i.kind); });
  const auto target = [this](const Intent& i) { return base_ + i.rest; };
  const auto aside = [this](const Intent& i) { return AsideName(base_, number_, i.rest); };
  const auto kept = [this](const Intent& i) { return KeptName(base_, i.rest, i.n); };
  const auto add = [&steps](bool drop, std::string from, std::string to) {
    steps.push_back({drop, std::move(from), std::move(to), {}});
  };
  // Out of the names: the main entry first (to wait aside when it is kept),
  // then the others; the kept main entry last into its kept name.
  const bool holdOutMain = outMain && outMain->kind == Kind::kKeep;
  if (outMain) add(!holdOutMain, target(*outMain), aside(*outMain));
  for (const Intent& i : intents_) {
    if (&i == outMain || !isOut(i.kind)) continue;
    if (i.kind == Kind::kKeep) add(false, target(i), kept(i));
    else add(true, target(i), aside(i));
  }
  if (holdOutMain) add(false, aside(*outMain), kept(*outMain));
  // Into the names: the main entry last.
  for (const Intent& i : intents_) {
    if (&i == inMain || isOut(i.kind)) continue;
    add(false, FreshName(base_, number_, i.rest), target(i));
  }
  if (inMain) add(false, FreshName(base_, number_, inMain->rest), target(*inMain));

  // Each entry as it is now, followed through the steps that move it; an
  // earlier entry that is not there leaves nothing to move.
  std::map<std::string, EntryIdentity> moved;
  std::vector<PlanStep> planned;
  for (PlanStep& step : steps) {
    for (const std::string* name : {&step.from, &step.to}) {
      const fs::path holder = turn.UnfinishedHolding(*name);
      if (holder.empty()) continue;
      Log(LOG_ERROR, FormatText(L"%s is part of a save that was cut short and is not finished (its record %s): it "
                                L"is left alone, and this save is not put in place.",
                                WidenString((folder_ / *name).u8string()), WidenString(holder.u8string())));
      return Fail(*name, std::make_error_code(std::errc::device_or_resource_busy));
    }
    const auto known = moved.find(step.from);
    std::optional<EntryIdentity> id;
    if (known != moved.end()) {
      id = known->second;
      moved.erase(known);
    } else {
      id = handle_->IdentityOf(step.from);
    }
    const bool fresh = step.from.compare(0, FreshBase().size(), FreshBase()) == 0 &&
                       (step.from.size() == FreshBase().size() || step.from[FreshBase().size()] == '.');
    if (!id && fresh) return Fail(step.from, std::make_error_code(std::errc::no_such_file_or_directory));
    if (!id) continue;
    step.id = *id;
    moved[step.to] = *id;
    planned.push_back(step);
  }
  steps = std::move(planned);
  return true;
}

bool FileSetTransaction::IsAsPlanned(const std::string& name, const EntryIdentity& id) const {
  const std::optional<EntryIdentity> found = handle_->IdentityOf(name);
  return found && id.IsUnchanged(*found);
}

bool FileSetTransaction::Commit(const SaveTurn& turn) {
  failed_name_.clear();
  failed_error_.clear();
  flush_failed_ = false;
  if (!Begun()) return Fail(std::string(), std::make_error_code(std::errc::invalid_argument));
  const bool replace = intents_.size() == 1 && intents_[0].kind == Kind::kReplace;
  std::vector<PlanStep> steps;
  if (!Plan(turn, steps)) return false;
  intents_.clear();
  // Claims of this process learn the identities of the entries coming under
  // their names before the names show them (TempFileHold).
  std::vector<std::pair<std::string, EntryIdentity>> coming;
  for (const PlanStep& step : steps) coming.emplace_back(step.to, step.id);
  NoteComingEntries(folder_, coming);

  if (replace) {
    // One rename over the earlier file: the name shows the one or the other.
    const PlanStep& step = steps.front();
    // The fresh file is no longer the one planned (moved or replaced
    // meanwhile): it is not this save's to put in place.
    if (!IsAsPlanned(step.from, step.id))
      return Fail(step.from, std::make_error_code(std::errc::no_such_file_or_directory));
    if (!handle_->Replace(step.from, step.to)) {
      const std::error_code error(errno, std::generic_category());
      ExplainRefusal(*handle_, folder_, step.to, error);
      return Fail(step.from, error);
    }
    if (!handle_->Sync()) {
      // The earlier file is gone with the rename: the new one stays under
      // the name, and the log says that it may not survive a machine that
      // stops. A save not known to be on disk is no save.
      const std::error_code error(errno, std::generic_category());
      Log(LOG_ERROR, FormatText(L"The folder %s could not be put on disk: %s. %s is in place, but may not be there, "
                                L"or not whole, after the machine stops; it is not counted as saved.",
                                WidenString(folder_.u8string()), WidenString(error.message()),
                                WidenString((folder_ / step.to).u8string())));
      record_->Remove();
      Release();
      Fail(step.to, error);
      flush_failed_ = true;
      return false;
    }
  } else if (steps.size() == 1) {
    // One rename is whole or not done at all: it needs no plan.
    std::error_code error;
    if (!IsAsPlanned(steps[0].from, steps[0].id) || !handle_->RenameNoReplace(steps[0].from, steps[0].to, error)) {
      ExplainRefusal(*handle_, folder_, steps[0].from, error);
      return Fail(steps[0].from, error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
    }
    if (!handle_->Sync()) {
      // Not known to be on disk: taken back, as a failed step is.
      const std::error_code synced(errno, std::generic_category());
      std::error_code back;
      const bool undone = handle_->RenameNoReplace(steps[0].to, steps[0].from, back);
      handle_->Sync();
      LogUnsynced(undone, synced);
      // The entry could not go back (its name taken meanwhile): it stays
      // placed, and the record, for the next turn, which finds it so.
      if (!undone) Release();
      Fail(steps[0].to, synced);
      flush_failed_ = true;
      return false;
    }
  } else if (!steps.empty()) {
    // The plan on disk before the first rename: a machine that stops then
    // still holds it.
    if (!record_->Append(PlanFields(steps), true))
      return Fail(record_->Path().filename().string(), std::error_code(errno, std::generic_category()));
    // Its ends made ready before the first rename: once the names change,
    // a lack of memory must not keep the record from saying how it ended.
    RecordFile::Ready undo = record_->Prepare({kUndoMark});
    RecordFile::Ready done = record_->Prepare({kDoneMark});
    if (!Carry(steps, undo)) return false;
    return Finish(steps, undo, done);
  }
  for (const PlanStep& step : steps)
    if (step.drop) handle_->RemoveEntry(step.to, step.id);
  record_->Remove();
  Release();
  return true;
}

// From the first rename on, the record decides: until the plan is done or
// undone, a save cut short (an exception, a kill) leaves the record and its
// fresh entries to the next turn, which finishes it (Abandon).
bool FileSetTransaction::Carry(const std::vector<PlanStep>& steps, RecordFile::Ready& undo) {
  settling_ = true;
  std::size_t failed = 0;
  std::error_code error;
  bool placed = false;
  bool noMemory = false;
  try {
    placed = CarryForward(*handle_, steps, FreshBase(), failed, error);
  } catch (const std::bad_alloc&) {
    noMemory = true;
  }
  if (placed) return true;
  record_->Append(undo, true);
  const bool back = UndoSteps(*handle_, steps);
  // An undo cut short leaves the record for the next turn, which finishes
  // it; so do the fresh entries it may need.
  if (back) settling_ = false;
  else Release();
  if (noMemory) throw std::bad_alloc();
  ExplainRefusal(*handle_, folder_, steps[failed].from, error);
  return Fail(steps[failed].from, error);
}

// Every entry in place and on disk: the save is made, whatever memory the
// rest finds (a record left behind is finished by the next turn). A folder
// that cannot be put on disk (an I/O error) leaves the names as no one can
// tell after the machine stops: the plan is undone, as for a failed step.
bool FileSetTransaction::Finish(const std::vector<PlanStep>& steps, RecordFile::Ready& undo,
                                RecordFile::Ready& done) {
  if (!handle_->Sync()) {
    const std::error_code error(errno, std::generic_category());
    record_->Append(undo, true);
    const bool back = UndoSteps(*handle_, steps);
    handle_->Sync();
    LogUnsynced(back, error);
    // An undo cut short leaves the record for the next turn, which finishes
    // it; so do the fresh entries it may need.
    if (back) settling_ = false;
    else Release();
    Fail(steps.back().to, error);
    flush_failed_ = true;
    return false;
  }
  try {
    // Done, for whoever finds the record before it goes: the entries may
    // move on now (another user's save moves the set aside).
    record_->Append(done, false);
    bool dropped = true;
    for (const PlanStep& step : steps)
      if (step.drop && !handle_->RemoveIfUnchanged(step.to, step.id, true)) dropped = false;
    // An earlier file written since it was set aside is a person's: it stays,
    // and so does the record, for the next save to name it.
    if (dropped) record_->Remove();
  } catch (const std::bad_alloc&) {
  }
  Release();
  return true;
}

void FileSetTransaction::LogUnsynced(bool undone, std::error_code error) const {
  Log(LOG_ERROR,
      FormatText(undone ? L"The folder %s could not be put on disk: %s. The save of %s is not known to be there, so "
                          L"it was taken back; the earlier files are under their names."
                        : L"The folder %s could not be put on disk: %s. The save of %s is not known to be there, "
                          L"and it could not be taken back: its files are left as they are, for the next save in "
                          L"the folder.",
                 WidenString(folder_.u8string()), WidenString(error.message()), WidenString(base_)));
}

void FileSetTransaction::Abandon() {
  intents_.clear();
  if (!Begun()) return;
  if (settling_) {
    // Renames begun and neither done nor undone: the record and the fresh
    // entries stay for the next turn, which finishes the plan or undoes it.
    Release();
    return;
  }
  // Only what this save made, each while it is under its fresh name.
  for (const auto& [rest, id] : made_) handle_->RemoveEntry(FreshName(base_, number_, rest), id);
  record_->Remove();
  Release();
}

void FileSetTransaction::Release() {
  record_.reset();
  settling_ = false;
  number_.clear();
  made_.clear();
}

}  // namespace plx
