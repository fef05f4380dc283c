#pragma once
// The builder of one analysis type's engine: it makes a new engine of its
// class for its own type and nothing for any other. Whoever names a builder
// of an engine includes the engine's header as well (the builders' headers
// do), so that Build can be made wherever the builder is.

#include <cstdint>
#include <memory>

#include "core/IEngineBuilder.h"

template <class Engine>
class TEngineBuilder : public plx::IEngineBuilder {
 public:
  explicit TEngineBuilder(std::int32_t typeId) : typeId_(typeId) {}
  std::shared_ptr<plx::IPLX_Engine> Build(std::int32_t analysisType, std::shared_ptr<plx::IModel_CAT> model,
                                          std::int32_t* runCounter) override;
  std::int32_t GetTypeId() const { return typeId_; }

 private:
  std::int32_t typeId_;
};

template <class Engine>
std::shared_ptr<plx::IPLX_Engine> TEngineBuilder<Engine>::Build(std::int32_t analysisType,
                                                                std::shared_ptr<plx::IModel_CAT> model,
                                                                std::int32_t* runCounter) {
  if (analysisType != typeId_) return nullptr;
  return std::make_shared<Engine>(std::move(model), runCounter);
}
