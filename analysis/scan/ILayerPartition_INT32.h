#pragma once
// One sample cut from a layer by a partitioner: a small class map of its own
// (with its own census) and the sample's id. A tile that the border rule
// refused is a partition without a layer.

#include <cstdint>
#include <memory>

namespace plx {

class ILayer_INT32;
struct SamplePlace;

class ILayerPartition_INT32 {
 public:
  // The sample layer; null for a refused tile.
  virtual std::shared_ptr<ILayer_INT32> GetLayer() const = 0;
  // GetLayer() is not null.
  virtual bool IsValid() const = 0;
  virtual std::int32_t GetId() const = 0;
  // Where the sample lies on the map it was cut from; null for a refused
  // tile.
  virtual std::shared_ptr<const SamplePlace> GetPlace() const = 0;
  virtual ~ILayerPartition_INT32() = default;
};

}  // namespace plx
