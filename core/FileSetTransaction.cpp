#include "core/FileSetTransaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string_view>

#include "core/FilePath.h"
#include "core/TempFileHold.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNumber = 1000;
// Transactions hold their numbers in a range of the holds of their own, apart
// from the temporary grids' numbers, which may share the folder.
constexpr long long kHoldOffset = 1LL << 40;
const char kMark[] = ".~plx";
// The record's name leaves out the base: the number is the folder's own
// while the transaction lives, and the name stays short beside a base as long
// as a file name may be.
const char kRecordRest[] = "~journal";
// The record: a header, the steps (kind, from, to), "end"; then "undo" once
// an undo has begun, or "done" once every step is done and only the
// dropping is left. Fields end with NUL, which no file name holds.
const char kHeader[] = "plx-file-set 1";
const char kEnd[] = "end";
const char kUndo[] = "undo";
const char kDone[] = "done";

using Kind = FileSetTransaction::Kind;
using Step = FileSetTransaction::Step;

bool Exists(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool OwnEntry(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes `bytes` to the file (replacing or appending to its content) and puts
// it on disk.
bool WriteSynced(const fs::path& file, const std::string& bytes, int mode) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | mode);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok;
}

bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool AppendMarker(const fs::path& record, const char* marker) {
  return WriteSynced(record, std::string(marker) + '\0', O_APPEND);
}

std::string RecordText(const std::vector<Step>& steps) {
  std::string text = std::string(kHeader) + '\0';
  for (const Step& step : steps) {
    text += step.kind == Kind::kKeep ? 'K' : step.kind == Kind::kDrop ? 'D' : 'P';
    text += '\0' + step.from + '\0' + step.to + '\0';
  }
  return text + kEnd + '\0';
}

// A record read back: complete when its plan ends with "end" (its renames
// may have begun only then).
struct Record {
  bool complete = false;
  bool undo = false;
  bool done = false;
  std::vector<Step> steps;
};

Record ReadRecord(const fs::path& file) {
  Record record;
  std::string text;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return record;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  std::vector<std::string> fields;
  for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
    fields.push_back(text.substr(start, end - start));
  if (fields.empty() || fields[0] != kHeader) return record;
  std::size_t i = 1;
  for (; i + 2 < fields.size() && fields[i] != kEnd; i += 3) {
    const std::string& kind = fields[i];
    if (kind != "K" && kind != "D" && kind != "P") return record;
    record.steps.push_back({kind == "K" ? Kind::kKeep : kind == "D" ? Kind::kDrop : Kind::kPlace, fields[i + 1],
                            fields[i + 2]});
  }
  if (i >= fields.size() || fields[i] != kEnd) return record;
  record.complete = true;
  for (++i; i < fields.size(); ++i) {
    record.undo = record.undo || fields[i] == kUndo;
    record.done = record.done || fields[i] == kDone;
  }
  return record;
}

// Whether the step's effect shows: a fresh entry is gone from its name once
// placed, and a name set aside is taken only by the move. The steps run in
// order, so the steps done are those up to the last one that shows.
bool Shows(const fs::path& folder, const Step& step) {
  return step.kind == Kind::kPlace ? !Exists(folder / step.from) : Exists(folder / step.to);
}

std::size_t StepsDone(const fs::path& folder, const std::vector<Step>& steps) {
  for (std::size_t k = steps.size(); k > 0; --k)
    if (Shows(folder, steps[k - 1])) return k;
  return 0;
}

// One step forward: never over an entry. An entry to be moved aside that is
// not there (gone meanwhile) leaves nothing to move.
std::error_code Forward(const fs::path& folder, const Step& step) {
  std::error_code ec;
  for (int attempt = 0; attempt < kMaxNumber; ++attempt) {
    if (plx_io::RenameNoReplace(folder / step.from, folder / step.to, ec)) return {};
    if (step.kind == Kind::kPlace || ec != std::errc::no_such_file_or_directory) return ec;
    // Nothing under the name: nothing to keep, unless an entry was put there
    // again between the rename and this look, which is then moved.
    if (!Exists(folder / step.from)) return {};
  }
  return ec;
}

// Undoes the first `done` steps, last first. An entry that is not under the
// name it went to was never moved (a name gone before its move aside).
bool Undo(const fs::path& folder, const std::vector<Step>& steps, std::size_t done) {
  for (std::size_t k = done; k > 0; --k) {
    const Step& step = steps[k - 1];
    std::error_code ec;
    if (!plx_io::RenameNoReplace(folder / step.to, folder / step.from, ec) &&
        ec != std::errc::no_such_file_or_directory)
      return false;
  }
  return true;
}

// Finishes the transaction of a record left by a process that died; when a
// step cannot be done, undoes it instead. False when neither can be done
// (the record then stays for another try).
bool Recover(const fs::path& folder, const fs::path& recordFile) {
  const Record record = ReadRecord(recordFile);
  // No rename before a complete record; nothing left but dropping after "done".
  if (!record.complete || record.done) return true;
  std::size_t done = StepsDone(folder, record.steps);
  if (!record.undo) {
    for (; done < record.steps.size(); ++done)
      if (Forward(folder, record.steps[done])) break;
    if (done == record.steps.size()) {
      SyncFolder(folder);
      return true;
    }
    AppendMarker(recordFile, kUndo);
  }
  return Undo(folder, record.steps, done);
}

// The entries of `folder` whose names carry number n (of any base).
std::vector<fs::path> EntriesOfNumber(const fs::path& folder, long long n) {
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::path& entry : plx_io::FilesStartingWith(folder, "", ec))
    if (FileSetTransaction::NumberOf(entry.filename().string()) == n) entries.push_back(std::move(entry));
  return entries;
}

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

FileSetTransaction::FileSetTransaction(fs::path folder, std::string base)
    : folder_(folder.empty() ? fs::path(".") : std::move(folder)), base_(std::move(base)) {}

FileSetTransaction::~FileSetTransaction() { Abandon(); }

std::string FileSetTransaction::FreshBase() const { return base_ + kMark + std::to_string(number_); }

fs::path FileSetTransaction::FreshPath(const std::string& rest) const { return folder_ / (FreshBase() + rest); }

fs::path FileSetTransaction::TargetPath(const std::string& rest) const { return folder_ / (base_ + rest); }

bool FileSetTransaction::Begin() {
  if (Begun()) Abandon();
  for (int n = 1; n <= kMaxNumber; ++n) {
    // Where the folder keeps no locks nothing is held, and no sweep runs
    // there either.
    std::unique_ptr<TempFileHold> hold = HoldNumber(folder_, n);
    const std::string fresh = base_ + kMark + std::to_string(n);
    // A number is free only when no name of the base carries it: a
    // companion file a library named after a fresh file, or a leftover
    // that another user's save left.
    std::error_code ec;
    bool taken = false;
    for (const fs::path& entry : plx_io::FilesStartingWith(folder_, fresh, ec)) {
      const std::string name = entry.filename().string();
      taken = taken || name.size() == fresh.size() || !std::isdigit(static_cast<unsigned char>(name[fresh.size()]));
    }
    if (ec || taken) continue;
    const fs::path record = folder_ / (kMark + std::to_string(n) + kRecordRest);
    const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST || errno == EINTR) continue;
      return false;
    }
    ::close(fd);
    number_ = n;
    hold_ = std::move(hold);
    record_ = record;
    return true;
  }
  return false;
}

int FileSetTransaction::CreateFresh(const std::string& rest) {
  if (!Begun()) return -1;
  return ::open(FreshPath(rest).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool FileSetTransaction::CreateFreshFolder(const std::string& rest) {
  return Begun() && ::mkdir(FreshPath(rest).c_str(), 0777) == 0;
}

void FileSetTransaction::KeepAside(const std::string& rest, const std::string& keptAs) {
  AddStep(Kind::kKeep, base_ + rest, keptAs);
}

void FileSetTransaction::Move(const std::string& from, const std::string& to) { AddStep(Kind::kKeep, from, to); }

void FileSetTransaction::SetAside(const std::string& rest) {
  AddStep(Kind::kDrop, base_ + rest, FreshBase() + "~" + rest);
}

void FileSetTransaction::Place(const std::string& rest) { AddStep(Kind::kPlace, FreshBase() + rest, base_ + rest); }

bool FileSetTransaction::WriteRecord() {
  // On disk, and found under its name, before the first rename: a machine
  // that stops then still holds the plan.
  return WriteSynced(record_, RecordText(steps_), O_TRUNC) && SyncFolder(folder_);
}

bool FileSetTransaction::Commit() {
  failed_name_.clear();
  failed_error_.clear();
  if (!Begun()) return false;
  // One rename is whole or not done at all: it needs no record.
  if (steps_.size() > 1 && !WriteRecord()) {
    failed_name_ = record_.filename().string();
    failed_error_ = std::error_code(errno, std::generic_category());
    steps_.clear();
    return false;
  }
  std::size_t done = 0;
  for (; done < steps_.size(); ++done) {
    failed_error_ = Forward(folder_, steps_[done]);
    if (failed_error_) break;
  }
  if (done < steps_.size()) {
    failed_name_ = steps_[done].from;
    const bool recorded = steps_.size() > 1;
    if (recorded) AppendMarker(record_, kUndo);
    const bool undone = Undo(folder_, steps_, done);
    steps_.clear();
    // The record stays for the next turn, which finishes the undo; so do the
    // fresh entries it may need.
    if (!undone && recorded) Release();
    return false;
  }
  SyncFolder(folder_);
  bool drops = false;
  for (const Step& step : steps_) drops = drops || step.kind == Kind::kDrop;
  if (drops && steps_.size() > 1) AppendMarker(record_, kDone);
  for (const Step& step : steps_) {
    std::error_code ec;
    if (step.kind == Kind::kDrop) fs::remove_all(folder_ / step.to, ec);
  }
  steps_.clear();
  ::unlink(record_.c_str());
  Release();
  return true;
}

void FileSetTransaction::Abandon() {
  steps_.clear();
  if (!Begun()) return;
  const std::string fresh = FreshBase();
  std::error_code ec;
  for (const fs::path& entry : plx_io::FilesStartingWith(folder_, fresh, ec)) {
    const std::string name = entry.filename().string();
    if (name.size() > fresh.size() && std::isdigit(static_cast<unsigned char>(name[fresh.size()]))) continue;
    if (entry != record_) fs::remove_all(entry, ec);
  }
  ::unlink(record_.c_str());
  Release();
}

void FileSetTransaction::Release() {
  record_.clear();
  hold_.reset();
  number_ = -1;
}

long long FileSetTransaction::NumberOf(const std::string& name) {
  const std::size_t markSize = sizeof kMark - 1;
  for (std::size_t at = name.find(kMark); at != std::string::npos; at = name.find(kMark, at + 1)) {
    std::size_t end = at + markSize;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
    const std::size_t digits = end - at - markSize;
    if (digits == 0 || digits > 9) continue;
    if (end < name.size() && name[end] != '.' && name[end] != '~' && name[end] != '-') continue;
    return std::stoll(name.substr(at + markSize, digits));
  }
  return -1;
}

std::unique_ptr<TempFileHold> FileSetTransaction::HoldNumber(const fs::path& folder, long long n) {
  return TempFileHold::Hold(folder.empty() ? fs::path(".") : folder, kHoldOffset + n);
}

void FileSetTransaction::ClearAbandoned(const fs::path& folder) {
  const fs::path in = folder.empty() ? fs::path(".") : folder;
  const auto heldAs = [](const std::string& name) {
    const long long n = NumberOf(name);
    return n < 0 ? n : kHoldOffset + n;
  };
  ForEachUnheldNumber(in, heldAs, [&in](long long held, const std::vector<fs::path>& entries) {
    const long long n = held - kHoldOffset;
    // The records first: they may still need the fresh entries.
    bool resolved = true;
    for (const fs::path& entry : entries)
      if (EndsWith(entry.filename().string(), kRecordRest) && OwnEntry(entry)) resolved = Recover(in, entry) && resolved;
    if (!resolved) return;
    for (const fs::path& entry : EntriesOfNumber(in, n)) {
      std::error_code ec;
      if (OwnEntry(entry)) fs::remove_all(entry, ec);
    }
  }, [](const std::vector<fs::path>& entries) {
    // A whole plan is written, carried out and removed within its save's
    // turn. Found complete by the save that holds the turn now, it belongs
    // to a save killed at its turn: the kernel lets go of that save's turn
    // and of its number one after the other, and a plan judged in between
    // would be passed over as held while its set lies half placed.
    for (const fs::path& entry : entries)
      if (EndsWith(entry.filename().string(), kRecordRest) && OwnEntry(entry) && ReadRecord(entry).complete)
        return true;
    return false;
  });
}

}  // namespace plx
