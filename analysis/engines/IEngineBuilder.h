#pragma once
// Makes the engine of one analysis type.

#include <cstdint>
#include <memory>

namespace plx {

class IModel_CAT;
class IPLX_Engine;

class IEngineBuilder {
 public:
  // A new engine when the type is the builder's own, else empty. The engine
  // keeps the model and the pointer to the session's run counter.
  virtual std::shared_ptr<IPLX_Engine> Build(std::int32_t analysisType, std::shared_ptr<IModel_CAT> model,
                                             std::int32_t* runCounter) = 0;
  virtual ~IEngineBuilder() = default;
};

}  // namespace plx
