#include "analysis/engines/results/ResultValueStore.h"

#include <algorithm>

#include "analysis/scan/PatchRecordAllocator.h"

namespace plx {

namespace {
// 2 KB first, 2 MB at most: a sample's few records stay small, a landscape's
// million patches take a chunk per few thousand of them. The largest chunks
// are whole huge pages where the system offers them (the blocks of the patch
// records), so that a landscape's values fault in a few hundred pages rather
// than a few hundred thousand.
constexpr std::uint32_t kFirstChunk = 256;
constexpr std::uint32_t kLargestChunk = 1u << 18;
}  // namespace

void ResultValueStore::ChunkFree::operator()(double* data) const {
  PatchRecordBlocks()->deallocate(data, bytes, alignof(double));
}

void ResultValueStore::ChargeUpTo(std::size_t used) {
  if (used <= charged_) return;
  // An eighth more than taken so far, at least the values asked for and at
  // most a chunk's worth at once.
  const std::size_t more = std::max(used - charged_, std::clamp<std::size_t>(charged_ / 8, 32, kLargestChunk));
  charge_.Add(more * sizeof(double));
  charged_ += more;
}

ResultValueStore::Place ResultValueStore::Add(std::uint32_t count) {
  const bool fresh = chunks_.empty() || chunks_.back().size - chunks_.back().used < count;
  const std::uint32_t grown =
      chunks_.empty() ? kFirstChunk : std::min<std::uint32_t>(kLargestChunk, 2 * chunks_.back().size);
  const std::uint32_t size = std::max(grown, count);
  // A chunk of huge pages is taken whole as its first value goes in; a
  // smaller one page by page as it fills.
  ChargeUpTo(used_ + (fresh && size >= kLargestChunk ? size : count));
  if (fresh) {
    // Unset: the pages are first touched when values go in.
    const std::size_t bytes = std::size_t{size} * sizeof(double);
    std::unique_ptr<double[], ChunkFree> data(static_cast<double*>(PatchRecordBlocks()->allocate(bytes, alignof(double))),
                                              ChunkFree{bytes});
    chunks_.push_back(Chunk{std::move(data), size, 0});
  }
  Chunk& chunk = chunks_.back();
  const Place at{static_cast<std::uint32_t>(chunks_.size() - 1), chunk.used};
  chunk.used += count;
  used_ += count;
  return at;
}

bool ResultValueStore::Extend(const Place& at, std::uint32_t count) {
  if (chunks_.empty() || at.chunk != chunks_.size() - 1) return false;
  Chunk& chunk = chunks_.back();
  if (at.first + count != chunk.used || chunk.used == chunk.size) return false;
  ChargeUpTo(used_ + 1);
  ++chunk.used;
  ++used_;
  return true;
}

std::size_t ResultValueStore::Bytes() const {
  std::size_t bytes = sizeof(*this) + chunks_.capacity() * sizeof(Chunk);
  for (const Chunk& c : chunks_) bytes += std::size_t{c.size} * sizeof(double);
  return bytes;
}

}  // namespace plx
