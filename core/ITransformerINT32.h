#pragma once
// A one-operation transformer of cell codes, applied to every cell of an
// integer layer (ILayer_INT32::Transform).

#include <cstdint>

namespace plx {

class ITransformerINT32 {
 public:
  virtual std::int32_t Apply(std::int32_t code) = 0;

 protected:
  // A transformer is always destroyed through its concrete class (a shared
  // pointer made for the concrete class, or a local object), never through
  // this interface.
  ~ITransformerINT32() = default;
};

}  // namespace plx
