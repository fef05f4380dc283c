#pragma once
// The cell records of a user tile grid's regions on disk, so that memory
// holds only a position and a count per region. Each record is 8 bytes: the
// row, then the column, as little-endian 32-bit integers.
//
// The file is made in the system's folder for temporary files under the first
// free name "~plx_tmp_%dA" and removed from the folder as soon as it is open:
// two runs at once never share it, and nothing is left behind however the
// run ends. Used from one thread at a time.

#include <cstdint>
#include <string>
#include <vector>

namespace plx {

class CAOI_CellFile {
 public:
  // Throws plx_exception ("IO error: ") when no file can be made.
  CAOI_CellFile();
  ~CAOI_CellFile();
  CAOI_CellFile(const CAOI_CellFile&) = delete;
  CAOI_CellFile& operator=(const CAOI_CellFile&) = delete;

  // The number of records written so far.
  std::int64_t Records() const { return written_ + static_cast<std::int64_t>(buffer_.size()) / 8; }
  // Appends one record. Throws plx_exception ("IO error: ") when the file
  // cannot be written.
  void Append(std::int32_t row, std::int32_t col);
  // Reads `count` records from record `first` on into rows and columns, one
  // pair after the other. Throws plx_exception ("IO error: ") when they
  // cannot be read.
  void Read(std::int64_t first, std::int64_t count, std::vector<std::int32_t>& rowsAndCols);

 private:
  void Flush();

  int fd_ = -1;
  std::wstring path_;                  // the name it had, for messages
  std::int64_t written_ = 0;           // records on disk
  std::vector<unsigned char> buffer_;  // records not yet on disk
};

}  // namespace plx
