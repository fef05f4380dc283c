#pragma once
// A compact grid of one bit per cell. Cell (x, y), x the column and y the row,
// is bit n = y * width + x, in byte n / 8 under the mask 1 << (n % 8).
//
// The offsets tell where the grid's cell (0, 0) lies in the coordinates of a
// layer; the grid never applies them itself: users subtract the column offset
// from a layer column and the row offset from a layer row before Test, Set or
// Clear. Grids made by layers have both offsets 0.
//
// Positions outside the grid (a negative coordinate converts to a huge
// unsigned one) test true, and Set and Clear ignore them, so flood fills and
// masks can probe the neighbours of edge cells without bounds checks.

#include <cstdint>
#include <memory>

namespace plx {

class CCheckMap {
 public:
  // The largest radius MakeCircle draws when the caller gives no limit.
  static constexpr std::int32_t kMaxCircleRadius = 8192;

  CCheckMap(std::int32_t width, std::int32_t height, std::int32_t rowOffset, std::int32_t colOffset);
  CCheckMap(const CCheckMap& other);
  CCheckMap& operator=(const CCheckMap& other);
  CCheckMap(CCheckMap&&) noexcept = default;
  CCheckMap& operator=(CCheckMap&&) noexcept = default;
  ~CCheckMap() = default;

  // Zero width or height: false, nothing changes. A negative size: false,
  // logged at level 2, nothing changes. Otherwise a new all-clear grid of
  // width x height / 8 + 1 bytes and true.
  bool Resize(std::int32_t width, std::int32_t height);

  void Set(std::uint64_t x, std::uint64_t y) {
    if (x < w_ && y < h_ && bits_) {
      const std::uint64_t n = y * w_ + x;
      bits_[n >> 3] |= static_cast<std::uint8_t>(1u << (n & 7));
    }
  }
  void Clear(std::uint64_t x, std::uint64_t y) {
    if (x < w_ && y < h_ && bits_) {
      const std::uint64_t n = y * w_ + x;
      bits_[n >> 3] &= static_cast<std::uint8_t>(~(1u << (n & 7)));
    }
  }
  // True outside the grid and on a grid without bits.
  bool Test(std::uint64_t x, std::uint64_t y) const {
    if (x >= w_ || y >= h_ || !bits_) return true;
    const std::uint64_t n = y * w_ + x;
    return (bits_[n >> 3] >> (n & 7)) & 1u;
  }
  // Every byte := 0 (when bits exist).
  void ClearAll();

  // Turns this grid into a circular stencil of the given radius in cells.
  // Mode true: radius < 0.5 clears every bit (size kept); else a square of
  // 2R + 1 cells, R = trunc(r + 0.5) - 1, holding the cells within r - 0.5 of
  // the centre. Mode false: radius < 0.4 clears every bit; else R = trunc(r)
  // and the cells within r. A non-finite radius is refused (false, logged at
  // level 2, nothing changes). A radius beyond maxRadius is cut to maxRadius:
  // pass the size of the grid the stencil will be used on (total rows + total
  // columns of a layer), beyond which a larger circle covers no more cells.
  bool MakeCircle(double radius, bool mode, std::int32_t maxRadius = kMaxCircleRadius);

  // Clears the cells of this grid that the stencil, centred on (x, y), covers;
  // the window is clipped cell by cell at all four edges. A stencil of width
  // or height 0 changes nothing.
  void ClearWindow(const CCheckMap& stencil, std::int64_t x, std::int64_t y);

  std::int32_t GetWidth() const { return width_; }
  std::int32_t GetHeight() const { return height_; }
  std::int32_t GetRowOffset() const { return rowOffset_; }
  std::int32_t GetColOffset() const { return colOffset_; }
  void SetRowOffset(std::int32_t v) { rowOffset_ = v; }
  void SetColOffset(std::int32_t v) { colOffset_ = v; }
  std::uint64_t GetByteCount() const { return byteCount_; }
  std::uint64_t GetBitCount() const { return bitCount_; }
  bool HasBits() const { return static_cast<bool>(bits_); }
  // The bytes (nullptr without bits), for bulk work over the whole grid.
  const std::uint8_t* GetBytes() const { return bits_.get(); }
  std::uint8_t* GetBytes() { return bits_.get(); }

 private:
  std::unique_ptr<std::uint8_t[]> bits_;
  std::int32_t rowOffset_ = 0;
  std::int32_t colOffset_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::uint64_t byteCount_ = 0;
  std::uint64_t bitCount_ = 0;
  // width and height as unsigned 64-bit values for the position tests
  std::uint64_t w_ = 0;
  std::uint64_t h_ = 0;
};

}  // namespace plx
