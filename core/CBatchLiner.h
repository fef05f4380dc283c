#pragma once
// The batch-line conversion over a driver registry; the session answers its
// IBatchLiner with these two operations on its own registry.

#include "core/IBatchLiner.h"
#include "core/IIODrv_Registry.h"

namespace plx {

class CBatchLiner : public IBatchLiner {
 public:
  explicit CBatchLiner(std::shared_ptr<plx_io::IIODrv_Registry> registry) : registry_(std::move(registry)) {}
  std::shared_ptr<ILayer_INFO<int>> LayerInfoFromLine(const CBatchEntry& entry) override;
  std::wstring LineFromLayerInfo(std::shared_ptr<ILayer_INFO<int>> info) override;
  std::shared_ptr<ILayer_INFO<int>> LayerInfoFromSetting(const std::wstring& text) override;

 private:
  std::shared_ptr<plx_io::IIODrv_Registry> registry_;
};

}  // namespace plx
