#pragma once

#include <memory>

namespace plx {

class IPLX_Engine;

// Hands out the engine of the active model's analysis type.
class IEngineFactory {
 public:
  virtual std::shared_ptr<IPLX_Engine> CreateEngine() = 0;
  virtual ~IEngineFactory() = default;
};

}  // namespace plx
