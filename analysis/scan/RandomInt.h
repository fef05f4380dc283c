#pragma once
// The process's one source of random sample centres: a Mersenne twister
// (Boost.Random's mt19937, so that a seed gives the same centres on every
// platform) seeded at its first use with the current time in seconds.
//
// Not locked: only the drawing of random windows uses it, which happens on
// one thread at a time.

#include <cstdint>

namespace plx {

// A uniformly drawn whole number from first to last, both included; first when
// first >= last.
std::int32_t RandomInt(std::int32_t first, std::int32_t last);

// Restarts the sequence from `seed`, so that a run can be repeated (the test
// driver's --random-seed).
void SeedRandomInt(std::uint32_t seed);

}  // namespace plx
