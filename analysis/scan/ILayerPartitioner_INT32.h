#pragma once
// Cuts the samples of a sampled analysis out of one loaded class map, one at a
// time, and afterwards writes the grid that shows where they lay.
//
// A partitioner belongs to one dataset of one run and is walked once, from
// the first Next to the end, on one thread: the samples it hands out are
// independent layers, which the engine may then analyse on any thread.

#include <cstdint>
#include <memory>

#include "analysis/scan/ILayerPartition_INT32.h"

namespace plx {

class ILayerPartitioner_INT32 {
 public:
  // The next sample; null at the end. What a refused sample gives depends on
  // the partitioner (see each).
  virtual std::shared_ptr<ILayerPartition_INT32> Next() = 0;
  // Writes the ID grid beside the input (the argument is not read). It is
  // written into the input layer itself, which is not analysed afterwards.
  // True when written; failures are logged and give false, never thrown,
  // except a stop request.
  virtual bool WriteIdGrid(std::int32_t unused) = 0;
  // Tiles: the number of tiles; points: the number of points; random windows:
  // the number asked for.
  virtual std::int32_t GetCount() const = 0;
  // Tiles and points: the index of the last one handed out (-1 before the
  // first); random windows: the number accepted so far.
  virtual std::int32_t GetCurrent() const = 0;
  virtual ~ILayerPartitioner_INT32() = default;
};

}  // namespace plx
