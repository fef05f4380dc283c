#pragma once
// The partition every partitioner hands out: tiles, windows around points and
// random windows alike.

#include "analysis/scan/ILayerPartition_INT32.h"

namespace plx {

class CLayerPartition : public ILayerPartition_INT32 {
 public:
  CLayerPartition(std::shared_ptr<ILayer_INT32> layer, std::int32_t id) : id_(id), layer_(std::move(layer)) {}
  std::shared_ptr<ILayer_INT32> GetLayer() const override { return layer_; }
  bool IsValid() const override { return static_cast<bool>(layer_); }
  std::int32_t GetId() const override { return id_; }

 private:
  std::int32_t id_;
  std::shared_ptr<ILayer_INT32> layer_;
};

}  // namespace plx
