#pragma once
// The builder of one engine class: it makes a new engine of its class for the
// analysis type the class names (its `kType`) and nothing for any other. One
// template serves every engine, so registering an engine is one line
// (EngineBuilders.cpp) and its type is written in the engine class alone.

#include <cstdint>
#include <memory>

#include "core/IEngineBuilder.h"

template <class Engine>
class TEngineBuilder : public plx::IEngineBuilder {
 public:
  std::shared_ptr<plx::IPLX_Engine> Build(std::int32_t analysisType, std::shared_ptr<plx::IModel_CAT> model,
                                          std::int32_t* runCounter) override {
    if (analysisType != Engine::kType) return nullptr;
    return std::make_shared<Engine>(std::move(model), runCounter);
  }
};

// A new builder of the engine class, for a builder list.
template <class Engine>
std::shared_ptr<plx::IEngineBuilder> MakeEngineBuilder() {
  return std::make_shared<TEngineBuilder<Engine>>();
}
