#pragma once
// The records this program keeps beside what it makes in a folder: the plan of
// a save (FileSetTransaction) and the claim of a numbered name (TempFileHold).
// What finds such a record must tell one this user's program made in this
// very folder, and whether its maker still lives, from everything else that
// can lie under a name of that form: a file an archive brought, a copy, a
// link, a file another user put in a folder anyone may write.
//
// So a record is made exclusively, appears under its name only once it holds
// its first fields (where the file system allows), and is locked (flock) by
// its maker while the maker lives; the system lets go of the lock of a
// process that dies, however it dies. Its fields start with its kind, then
// its maker's fields, then its own device and inode: a copy or a file put in
// its place carries another identity than its own. (A hard link carries the
// same: a record that must prove the folder it was made in holds the
// folder's identity among its maker's fields, FileSetRecord.) Fields end with NUL,
// which no file name holds. Other users may read a record (mode 0644), so
// that they can tell a live save of a shared folder from an abandoned one.
//
// A sealed record ends each write with a seal: a field holding the length of
// everything before it and a checksum of those bytes. A record whose last
// field is no seal, or whose seals do not match (a write cut short, a file
// truncated in place or changed by hand), is not whole and is acted on by no
// one.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace plx {

class RecordFile {
 public:
  // Makes the record `path` (never over an entry: `error` is file_exists
  // then), locked by this process and holding `kind`, `fields` and its
  // identity; with `durable`, on disk under its name before this returns;
  // with `sealed`, each write of it sealed.
  // Null, with `error` set, when it cannot be made; nothing is left then.
  static std::unique_ptr<RecordFile> Make(const std::filesystem::path& path, const std::string& kind,
                                          const std::vector<std::string>& fields, bool durable,
                                          std::error_code& error, bool sealed = false);
  // Lets go of the record, leaving its file.
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Adds fields at the end; with `durable`, on disk before this returns.
  bool Append(const std::vector<std::string>& fields, bool durable);
  // Fields made ready now to be added later without allocating anything (a
  // mark that must reach the record when memory has run out): the record's
  // whole text with them. Good only while nothing else is added meanwhile.
  struct Ready {
    std::string text;
  };
  Ready Prepare(const std::vector<std::string>& fields) const;
  // Adds the fields made ready; false, adding nothing, when the record took
  // other fields since (or the write fails). `ready` is spent.
  bool Append(Ready& ready, bool durable);
  // Removes the file while it is still this record under its name, then
  // lets go of it.
  void Remove();
  const std::filesystem::path& Path() const { return path_; }

 private:
  RecordFile(std::filesystem::path path, int fd, std::string written, bool sealed)
      : path_(std::move(path)), fd_(fd), written_(std::move(written)), sealed_(sealed) {}
  std::filesystem::path path_;
  int fd_;
  std::string written_;  // every byte written so far, which the next seal covers
  bool sealed_;
};

// A record found in a folder by a sweep (which holds the folder's turn), with
// its lock while it is held here.
class FoundRecord {
 public:
  enum class State {
    kGone,       // nothing under the name any more
    kHeld,       // its maker lives (or another sweep has it)
    kAbandoned,  // this user's record, made here, its maker gone: Fields() hold it
    kForeign,    // another user's record made here, its maker gone: Fields() hold it
    kRefused,    // no record this program made here: Why() says what it is
  };
  // Looks at `path` as a record of `kind` whose maker wrote `makerFields`
  // fields after the kind. A record held by a live process is passed over,
  // unless `waitFor` says of its fields that its maker is on its way out:
  // then this waits until the maker lets go. With `sealed`, a record that is
  // not whole is refused.
  FoundRecord(const std::filesystem::path& path, const std::string& kind, std::size_t makerFields,
              bool (*waitFor)(const std::vector<std::string>&) = nullptr, bool sealed = false);
  ~FoundRecord();
  FoundRecord(const FoundRecord&) = delete;
  FoundRecord& operator=(const FoundRecord&) = delete;

  State GetState() const { return state_; }
  const std::wstring& Why() const { return why_; }
  // The maker's fields, then every field appended later (the identity left
  // out, and the seals). Unsealed, a last field cut short by a write that
  // never ended is left out.
  const std::vector<std::string>& Fields() const { return fields_; }
  // Adds fields at the end (a sweep carrying the record out marks how far it got).
  bool Append(const std::vector<std::string>& fields);
  // Removes the record while it is still the one under its name.
  void Remove();

 private:
  void Read(const struct stat& st, std::size_t makerFields, const std::string& kind);
  std::filesystem::path path_;
  bool sealed_;
  std::string written_;
  int fd_ = -1;
  State state_ = State::kGone;
  std::wstring why_;
  std::vector<std::string> fields_;
};

// A decimal number as a record holds it; false for anything else, and for a
// number beyond 64 bits.
bool ParseRecordNumber(const std::string& text, std::uint64_t& value);

// The most a record may hold; a larger file under a record's name is none.
constexpr std::size_t kMaxRecordBytes = 1 << 20;

}  // namespace plx
