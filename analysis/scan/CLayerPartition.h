/*
 * Holds one cut sample together with its id and its place on the map, and hands the three out as
 * given; a partition made without a layer is invalid and has no place either.
 */
#pragma once
// The partition every partitioner hands out: tiles, windows around points and
// random windows alike.

#include "analysis/scan/ILayerPartition_INT32.h"
#include "analysis/scan/SamplePlace.h"

namespace plx {

class CLayerPartition : public ILayerPartition_INT32 {
 public:
  // The test reads the member layer_, already filled, because the parameter has been moved from;
  // layer_ must therefore stay declared before place_.
  CLayerPartition(std::shared_ptr<ILayer_INT32> layer, std::int32_t id, std::shared_ptr<const SamplePlace> place)
      : id_(id), layer_(std::move(layer)), place_(layer_ ? std::move(place) : nullptr) {}
  std::shared_ptr<ILayer_INT32> GetLayer() const override { return layer_; }
  bool IsValid() const override { return static_cast<bool>(layer_); }
  std::int32_t GetId() const override { return id_; }
  std::shared_ptr<const SamplePlace> GetPlace() const override { return place_; }

 private:
  std::int32_t id_;
  std::shared_ptr<ILayer_INT32> layer_;
  std::shared_ptr<const SamplePlace> place_;
};

}  // namespace plx
