/*
 * Draws bounded whole numbers from one generator that both functions share, so a reseed governs
 * every later draw.
 */
#include "analysis/scan/RandomInt.h"

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>
#include <ctime>

namespace plx {

namespace {

boost::random::mt19937& Generator() {
  // Made once, by whichever thread comes first.
  static boost::random::mt19937 generator(static_cast<std::uint32_t>(std::time(nullptr)));
  return generator;
}

}  // namespace

std::int32_t RandomInt(std::int32_t first, std::int32_t last) {
  // A one-value or reversed range (5 to 3 gives 5) takes nothing from the generator, so later
  // draws are unchanged.
  if (first >= last) return first;
  boost::random::uniform_int_distribution<std::int32_t> draw(first, last);
  return draw(Generator());
}

void SeedRandomInt(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace plx
