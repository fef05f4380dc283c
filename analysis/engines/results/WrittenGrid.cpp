#include "analysis/engines/results/WrittenGrid.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/FilePath.h"

namespace fs = std::filesystem;

namespace plx {

namespace {

// A descriptor closed when it goes.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(Descriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int Release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

int OpenFolderAt(const fs::path& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// Copies the whole of the open file `from` into the new file `to` (never
// over an existing one), with the source's permissions as a copy of the file
// by name would have. Throws on failure; a target this call created is
// removed again first.
void CopyOpenFile(int from, const struct stat& source, const fs::path& to) {
  Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IWUSR));
  if (out.fd < 0) throw fs::filesystem_error("copy", to, std::error_code(errno, std::generic_category()));
  int error = ::fchmod(out.fd, source.st_mode & 07777) == 0 ? 0 : errno;
  off_t offset = 0;
  while (error == 0 && offset < source.st_size) {
    const ssize_t sent = ::sendfile(out.fd, from, &offset, static_cast<std::size_t>(source.st_size - offset));
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) error = errno;
    if (sent == 0) error = EIO;  // the file grew shorter than it was
  }
  if (error == 0 && ::close(out.Release()) != 0) error = errno;
  if (error != 0) {
    std::error_code ignored;
    fs::remove(to, ignored);
    throw fs::filesystem_error("copy", to, std::error_code(error, std::generic_category()));
  }
}

}  // namespace

bool WrittenGrid::File::Is(const struct stat& st) const {
  return S_ISREG(st.st_mode) && id.IsUnwritten(plx::IdentityOfStat(st));
}

WrittenGrid::WrittenGrid(const std::wstring& path, const std::vector<std::wstring>& files) : path_(path) {
  const fs::path main = plx_io::FsPath(path);
  const fs::path folderPath = FolderOf(main);
  const Descriptor folder(OpenFolderAt(folderPath));
  struct stat st {};
  if (folder.fd < 0 || ::fstat(folder.fd, &st) != 0) return;
  folder_path_ = WidenString(folderPath.u8string());
  folder_device_ = st.st_dev;
  folder_inode_ = st.st_ino;
  for (const std::wstring& file : files) {
    const fs::path p = plx_io::FsPath(file);
    if (FolderOf(p).lexically_normal() != folderPath.lexically_normal()) continue;
    File entry;
    entry.name = p.filename().string();
    if (entry.name.empty() || ::fstatat(folder.fd, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
      continue;
    entry.id = plx::IdentityOfStat(st);
    files_.push_back(entry);
    paths_.push_back(file);
  }
}

std::vector<std::wstring> WrittenGrid::Files() const { return paths_; }

int WrittenGrid::Examine(int folder, const File& file) {
  struct stat st {};
  if (::fstatat(folder, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 2 : 1;
  return file.Is(st) ? 0 : 1;
}

int WrittenGrid::OpenFolder() const {
  if (files_.empty()) return -1;
  Descriptor folder(OpenFolderAt(plx_io::FsPath(folder_path_)));
  struct stat st {};
  if (folder.fd < 0 || ::fstat(folder.fd, &st) != 0 || st.st_dev != folder_device_ || st.st_ino != folder_inode_)
    return -1;
  return folder.Release();
}

WrittenGrid::State WrittenGrid::StateIn(int folder) const {
  bool any = false, all = true;
  for (const File& file : files_) {
    const int found = Examine(folder, file);
    any = any || found != 2;
    all = all && found == 0;
  }
  return all ? State::kIntact : any ? State::kReplaced : State::kRemoved;
}

WrittenGrid::State WrittenGrid::Check() const {
  const Descriptor folder(OpenFolder());
  if (folder.fd >= 0) return StateIn(folder.fd);
  if (files_.empty()) return State::kRemoved;
  // Another folder under the path, or none: whatever is under the names
  // there is not the grid.
  std::error_code ec;
  for (const std::wstring& file : paths_)
    if (fs::symlink_status(plx_io::FsPath(file), ec).type() != fs::file_type::not_found) return State::kReplaced;
  return State::kRemoved;
}

WrittenGrid::State WrittenGrid::Remove() const noexcept {
  try {
    const Descriptor folder(OpenFolder());
    if (folder.fd < 0) return Check();
    const State state = StateIn(folder.fd);
    if (state != State::kIntact) return state;
    for (const File& file : files_) ::unlinkat(folder.fd, file.name.c_str(), 0);
    return state;
  } catch (...) {
    return State::kReplaced;  // no memory to look: nothing is removed
  }
}

const WrittenGrid::File* WrittenGrid::Find(const std::wstring& path) const {
  for (std::size_t k = 0; k < paths_.size(); ++k)
    if (paths_[k] == path) return &files_[k];
  return nullptr;
}

WrittenGrid::State WrittenGrid::CopyTo(const std::vector<std::pair<std::wstring, std::wstring>>& plan) const {
  const Descriptor folder(OpenFolder());
  if (folder.fd < 0) return Check();
  // Every source is opened and proved before anything is copied: a grid that
  // is another's in part is not copied at all.
  std::vector<Descriptor> sources;
  std::vector<struct stat> found(plan.size());
  for (std::size_t k = 0; k < plan.size(); ++k) {
    const File* file = Find(plan[k].first);
    sources.emplace_back(file ? ::openat(folder.fd, file->name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1);
    if (sources.back().fd < 0 || ::fstat(sources.back().fd, &found[k]) != 0 || !file->Is(found[k])) {
      const State state = StateIn(folder.fd);
      return state == State::kIntact ? State::kReplaced : state;
    }
  }
  std::vector<fs::path> made;
  const auto removeMade = [&made] {
    std::error_code ignored;
    for (const fs::path& p : made) fs::remove(p, ignored);
  };
  try {
    for (std::size_t k = 0; k < plan.size(); ++k) {
      const fs::path to = plx_io::FsPath(plan[k].second);
      CopyOpenFile(sources[k].fd, found[k], to);
      made.push_back(to);
    }
  } catch (...) {
    removeMade();
    throw;
  }
  // A file written to in place while it was copied is not the grid written.
  for (std::size_t k = 0; k < plan.size(); ++k) {
    struct stat after {};
    if (::fstat(sources[k].fd, &after) != 0 || !Find(plan[k].first)->Is(after)) {
      removeMade();
      return State::kReplaced;
    }
  }
  return State::kIntact;
}

}  // namespace plx
