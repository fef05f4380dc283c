/*
 * Keeps a list of row and column pairs in a temporary file, 8 bytes a pair, with a buffer in front
 * of it. Append fills the buffer, Flush writes it behind the records already in the file, and Read
 * flushes first so that it sees every pair appended. Reads and writes give their own offsets,
 * worked out from record numbers, so the descriptor's file position plays no part.
 */
#include "analysis/scan/CAOI_CellFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Format.h"
#include "core/TempFolder.h"
#include "core/plx_exception.h"
#include "core/TextUtil.h"

namespace plx {

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

[[noreturn]] void Fail(const wchar_t* what, const std::wstring& path, int error) {
  throw plx_exception(L"IO error: ", FormatText(L"%s the temporary tile cell file %s (%s)", what, path,
                                                WidenString(std::strerror(error))));
}

// Stores the low byte first whatever the machine's byte order: 258 becomes 2, 1, 0, 0. GetInt32
// must mirror this.
void PutInt32(unsigned char* at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  at[0] = static_cast<unsigned char>(u);
  at[1] = static_cast<unsigned char>(u >> 8);
  at[2] = static_cast<unsigned char>(u >> 16);
  at[3] = static_cast<unsigned char>(u >> 24);
}

std::int32_t GetInt32(const unsigned char* at) {
  // Each byte is widened to unsigned 32 bits before its shift, as a promoted int shifted by 24
  // could run into the sign bit.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                                   static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace

CAOI_CellFile::CAOI_CellFile() {
  namespace fs = std::filesystem;
  // The run's check refused a run without a temporary folder; one lost since
  // is an error of the run.
  std::wstring passedOver;
  const std::optional<fs::path> chosen = ChooseTempFolder(passedOver);
  if (!chosen) throw plx_exception(L"IO error: ", L"Cannot create the temporary tile cell file: " + NoTempFolderText());
  const fs::path& folder = *chosen;
  // O_EXCL refuses a name already taken, so the loop goes on to the next number; any other error
  // throws.
  for (int n = 1;; ++n) {
    const fs::path path = folder / ("~plx_tmp_" + std::to_string(n) + "A");
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      // The name is removed at once while the open descriptor keeps the data, so the system frees
      // the space on close, even after a crash. The path is kept for error messages.
      path_ = WidenString(path.u8string());
      ::unlink(path.c_str());
      break;
    }
    if (errno != EEXIST) Fail(L"Cannot create", WidenString(path.u8string()), errno);
  }
  buffer_.reserve(kBufferBytes);
}

CAOI_CellFile::~CAOI_CellFile() {
  if (fd_ >= 0) ::close(fd_);
}

void CAOI_CellFile::Append(std::int32_t row, std::int32_t col) {
  // The buffer holds 65536 / 8 = 8192 records; the next one flushes them first.
  if (buffer_.size() + 8 > kBufferBytes) Flush();
  unsigned char record[8];
  PutInt32(record, row);
  PutInt32(record + 4, col);
  buffer_.insert(buffer_.end(), record, record + 8);
}

void CAOI_CellFile::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::pwrite(fd_, buffer_.data() + done, buffer_.size() - done,
                               static_cast<off_t>(written_ * 8 + static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so it is reported as a full disk.
    if (n <= 0) Fail(L"Cannot write", path_, n < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  // Counts records, not bytes, and only once the whole buffer is written: after a throw the count
  // and buffer are unchanged.
  written_ += static_cast<std::int64_t>(buffer_.size() / 8);
  buffer_.clear();
}

// Takes first and count in records and fills rowsAndCols with row, column, row, column: first 3
// and count 2 read 16 bytes from offset 24 and give 4 numbers.
void CAOI_CellFile::Read(std::int64_t first, std::int64_t count, std::vector<std::int32_t>& rowsAndCols) {
  if (!buffer_.empty()) Flush();
  rowsAndCols.resize(static_cast<std::size_t>(2 * count));
  std::vector<unsigned char> bytes(static_cast<std::size_t>(8 * count));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(first * 8 + static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 bytes is the end of the file, so a range past the last record throws instead of
    // returning fewer pairs.
    if (n <= 0) Fail(L"Cannot read", path_, n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  for (std::size_t i = 0; i < rowsAndCols.size(); ++i) rowsAndCols[i] = GetInt32(bytes.data() + 4 * i);
}

}  // namespace plx
