#include "core/RecordFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/FilePath.h"
#include "core/FolderSync.h"
#include "core/Format.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, bytes + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) { return WriteAll(fd, bytes.data(), bytes.size()); }

std::string FieldsText(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) text += field + '\0';
  return text;
}

// No name of a folder's entry holds "/": no field but a seal starts so.
const char kSealMark[] = "/seal ";

// FNV-1a, 64 bits: enough to tell a record changed or cut by accident or by
// a tool from the one written (it is no defence against a forger, who could
// as well write a whole record).
std::uint64_t Checksum(const std::string& text, std::size_t length) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < length; ++i) {
    hash ^= static_cast<unsigned char>(text[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The field that seals the `length` bytes of `text` written before it.
std::string SealField(const std::string& text, std::size_t length) {
  return kSealMark + std::to_string(length) + " " + std::to_string(Checksum(text, length));
}

// The whole text of the record whose bytes are `written` so far with
// `fields` added, sealed.
std::string TextWith(const std::string& written, const std::vector<std::string>& fields, bool sealed) {
  std::string text = written + FieldsText(fields);
  if (sealed) text += FieldsText({SealField(text, text.size())});
  return text;
}

// Writes what `text` holds beyond `written` (which it starts with) and takes
// it as the record's text; allocates nothing.
bool WriteRest(int fd, std::string& written, std::string& text, bool durable) {
  const off_t end = static_cast<off_t>(written.size());
  if (::lseek(fd, end, SEEK_SET) != end) return false;
  if (!WriteAll(fd, text.data() + written.size(), text.size() - written.size())) {
    // A write cut short (a full disk) leaves nothing of itself: the next
    // addition follows the last whole one, and the record stays readable.
    // The append has failed either way.
    [[maybe_unused]] const int truncated = ::ftruncate(fd, end);
    return false;
  }
  written.swap(text);
  return !durable || ::fsync(fd) == 0;
}

// Appends `fields` to the record whose bytes are `written` so far, sealed.
bool AppendAt(int fd, std::string& written, const std::vector<std::string>& fields, bool sealed, bool durable) {
  std::string text = TextWith(written, fields, sealed);
  return WriteRest(fd, written, text, durable);
}


fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// Locks a record made a moment ago. Where the file system keeps no such locks
// the record goes unlocked: no sweep there can lock it either, so none takes
// it for abandoned.
bool LockNew(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL;
}

// The header of a new record: its kind, the maker's fields, its identity.
std::string HeaderText(int fd, const std::string& kind, const std::vector<std::string>& fields, bool sealed) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::string();
  std::vector<std::string> all = {kind};
  all.insert(all.end(), fields.begin(), fields.end());
  all.push_back(std::to_string(st.st_dev));
  all.push_back(std::to_string(st.st_ino));
  std::string text = FieldsText(all);
  if (sealed) text += FieldsText({SealField(text, text.size())});
  return text;
}

// Makes the record unnamed, fills it, then gives it its name: a record is
// never seen without its header. -1 when the file system cannot (no such
// files there, no /proc), with `error` set when the name is taken.
int MakeAnonymous(const fs::path& path, const std::string& kind, const std::vector<std::string>& fields,
                  bool sealed, bool durable, std::string& header, std::error_code& error) {
  const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  header = HeaderText(fd, kind, fields, sealed);
  bool ok = ::fchmod(fd, 0644) == 0 && LockNew(fd) && !header.empty() && WriteAll(fd, header) &&
            (!durable || ::fsync(fd) == 0);
  if (ok) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    ok = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    if (!ok && (errno == EEXIST || errno == EACCES || errno == ENOSPC || errno == EDQUOT || errno == EROFS))
      error = std::error_code(errno, std::generic_category());
  }
  if (ok) return fd;
  ::close(fd);
  return -1;
}

// The same where a record cannot be made unnamed: made under its name, then
// filled at once.
int MakeNamed(const fs::path& path, const std::string& kind, const std::vector<std::string>& fields, bool sealed,
              bool durable, std::string& header, std::error_code& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::error_code(errno, std::generic_category());
    return -1;
  }
  header = HeaderText(fd, kind, fields, sealed);
  const bool ok = ::fchmod(fd, 0644) == 0 && LockNew(fd) && !header.empty() && WriteAll(fd, header) &&
                  (!durable || ::fsync(fd) == 0);
  if (ok) return fd;
  error = std::error_code(errno ? errno : EIO, std::generic_category());
  if (plx_io::IsEntryUnder(fd, path)) ::unlink(path.c_str());
  ::close(fd);
  return -1;
}

// The fields of a sealed record, the seals left out; false when the text does
// not end with a seal or a seal does not match what comes before it (a record
// cut, truncated or changed).
bool Unseal(const std::string& text, std::vector<std::string>& fields) {
  fields.clear();
  bool sealed = false;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\0', start);
    if (end == std::string::npos) return false;
    const std::string field = text.substr(start, end - start);
    sealed = field.compare(0, sizeof kSealMark - 1, kSealMark) == 0;
    if (!sealed) fields.push_back(field);
    else if (field != SealField(text, start)) return false;
  }
  return sealed;
}

}  // namespace

bool ParseRecordNumber(const std::string& text, std::uint64_t& value) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = 0;
  for (const char digit : text) {
    const std::uint64_t d = static_cast<std::uint64_t>(digit - '0');
    if (value > (UINT64_MAX - d) / 10) return false;
    value = value * 10 + d;
  }
  return true;
}

std::unique_ptr<RecordFile> RecordFile::Make(const fs::path& path, const std::string& kind,
                                             const std::vector<std::string>& fields, bool durable,
                                             std::error_code& error, bool sealed) {
  error.clear();
  std::string header;
  int fd = MakeAnonymous(path, kind, fields, sealed, durable, header, error);
  if (fd < 0 && error) return nullptr;
  if (fd < 0) fd = MakeNamed(path, kind, fields, sealed, durable, header, error);
  if (fd < 0) return nullptr;
  // The name on disk too: a machine that stops later still has the record of
  // whatever this save makes after it.
  if (durable && !SyncFolder(FolderOf(path))) {
    error = std::error_code(errno, std::generic_category());
    if (plx_io::IsEntryUnder(fd, path)) ::unlink(path.c_str());
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<RecordFile>(new RecordFile(path, fd, std::move(header), sealed));
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordFile::Append(const std::vector<std::string>& fields, bool durable) {
  return fd_ >= 0 && AppendAt(fd_, written_, fields, sealed_, durable);
}

RecordFile::Ready RecordFile::Prepare(const std::vector<std::string>& fields) const {
  return {TextWith(written_, fields, sealed_)};
}

bool RecordFile::Append(Ready& ready, bool durable) {
  if (fd_ < 0 || ready.text.size() < written_.size() || ready.text.compare(0, written_.size(), written_) != 0)
    return false;
  return WriteRest(fd_, written_, ready.text, durable);
}

void RecordFile::Remove() {
  if (fd_ < 0) return;
  if (plx_io::IsEntryUnder(fd_, path_)) ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

FoundRecord::FoundRecord(const fs::path& path, const std::string& kind, std::size_t makerFields,
                         bool (*waitFor)(const std::vector<std::string>&), bool sealed)
    : path_(path), sealed_(sealed) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) return;
  if (!S_ISREG(named.st_mode)) {
    state_ = State::kRefused;
    why_ = S_ISLNK(named.st_mode) ? L"it is a link" : L"it is not a plain file";
    return;
  }
  const bool own = named.st_uid == ::geteuid();
  // Its own records this user may mark as it carries them out.
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  fd_ = own ? ::open(path.c_str(), O_RDWR | flags) : -1;
  if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | flags);
  if (fd_ < 0) {
    if (errno == ENOENT) return;
    state_ = State::kRefused;
    why_ = FormatText(L"it cannot be read (%s)", WidenString(std::strerror(errno)));
    return;
  }
  const int lockType = own ? LOCK_EX : LOCK_SH;
  struct stat st {};
  if (::flock(fd_, lockType | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      state_ = State::kRefused;
      why_ = L"its folder keeps no locks, so whether its save still runs cannot be told";
      return;
    }
    if (::fstat(fd_, &st) != 0) return;
    Read(st, makerFields, kind);
    const bool wait = waitFor && (state_ == State::kAbandoned || state_ == State::kForeign) && waitFor(fields_);
    fields_.clear();
    why_.clear();
    state_ = State::kHeld;
    if (!wait) return;
    while (::flock(fd_, lockType) != 0) {
      if (errno != EINTR) return;
    }
  }
  state_ = State::kGone;
  // Removed by its maker before it let go.
  if (!plx_io::IsEntryUnder(fd_, path) || ::fstat(fd_, &st) != 0) return;
  Read(st, makerFields, kind);
  if (state_ == State::kAbandoned && !own) state_ = State::kForeign;
}

FoundRecord::~FoundRecord() {
  if (fd_ >= 0) ::close(fd_);
}

void FoundRecord::Read(const struct stat& st, std::size_t makerFields, const std::string& kind) {
  state_ = State::kRefused;
  if (static_cast<std::uint64_t>(st.st_size) > kMaxRecordBytes) {
    why_ = FormatText(L"it holds %d bytes, more than any record", static_cast<std::uint64_t>(st.st_size));
    return;
  }
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || text.size() + static_cast<std::size_t>(n) > kMaxRecordBytes) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  std::vector<std::string> fields;
  if (sealed_) {
    if (!Unseal(text, fields)) {
      why_ = !fields.empty() && fields[0] == kind ? L"it is not whole (cut short or changed since it was written)"
                                                  : L"it is no record of this version of the program";
      return;
    }
  } else {
    for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
      fields.push_back(text.substr(start, end - start));
  }
  std::uint64_t device = 0, inode = 0;
  if (fields.size() < makerFields + 3 || fields[0] != kind || !ParseRecordNumber(fields[makerFields + 1], device) ||
      !ParseRecordNumber(fields[makerFields + 2], inode)) {
    why_ = L"it is no record of this version of the program";
    return;
  }
  if (device != static_cast<std::uint64_t>(st.st_dev) || inode != static_cast<std::uint64_t>(st.st_ino)) {
    why_ = L"it is not the record that was made here (a copy, or another file under its name)";
    return;
  }
  fields_.assign(fields.begin() + 1, fields.begin() + 1 + static_cast<std::ptrdiff_t>(makerFields));
  fields_.insert(fields_.end(), fields.begin() + static_cast<std::ptrdiff_t>(makerFields) + 3, fields.end());
  written_ = std::move(text);
  state_ = State::kAbandoned;
}

bool FoundRecord::Append(const std::vector<std::string>& fields) {
  return fd_ >= 0 && (state_ == State::kAbandoned) && AppendAt(fd_, written_, fields, sealed_, true);
}

void FoundRecord::Remove() {
  if (fd_ >= 0 && plx_io::IsEntryUnder(fd_, path_)) ::unlink(path_.c_str());
}

}  // namespace plx
