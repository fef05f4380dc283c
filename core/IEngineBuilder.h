#pragma once
// Makes the engine of one analysis type. The builders are written beside the
// engines; the session is handed their list and asks them in turn.

#include <cstdint>
#include <list>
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

// The builders in the order a session asks them: the first that answers a
// type makes its engine.
using EngineBuilderList = std::list<std::shared_ptr<IEngineBuilder>>;

}  // namespace plx
