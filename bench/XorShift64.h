#pragma once

// A small, fast pseudo-random sequence for generated benchmark maps: the same
// seed gives the same map on every machine and every run.

#include <cstdint>

namespace plxbench {

class XorShift64 {
 public:
  std::uint64_t operator()() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }

 private:
  std::uint64_t s_ = 88172645463325252ull;
};

}  // namespace plxbench
