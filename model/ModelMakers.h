#pragma once
// What a model makes of the layer above it: its batch list and, for each
// bound dataset, the factory of its property tables. Both classes belong to
// files/, which hands the model its own makers when it makes one
// (files/CreateModel.h); a test may hand others.

#include <functional>
#include <memory>
#include <string>

#include "core/ILayer_INT32.h"
#include "model/IGrd_Batch.h"
#include "model/ITable_Factory.h"

namespace plx {

struct ModelMakers {
  std::function<std::shared_ptr<IGrd_Batch>()> batch;
  std::function<std::shared_ptr<ITable_Factory>(std::shared_ptr<ILayer_INT32> layer, std::wstring classDescriptorPath,
                                                bool alwaysCreate)>
      tableFactory;
};

}  // namespace plx
