#pragma once
// A new model of that kind (1 = categorical) with one scenario, "default",
// making its batch list and property tables with the classes of files/.

#include <cstdint>
#include <memory>

#include "core/IModel_CAT.h"

namespace plx {

std::shared_ptr<IModel_CAT> CreateModel(std::int32_t kind);

}  // namespace plx
