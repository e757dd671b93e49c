#pragma once
#include <cstdint>

namespace foundation {

// The game's one shared random source. Seeded from the system at first use; tests seed it to make a
// run repeatable.
class Random {
 public:
  // Uniform in [minInclusive, maxExclusive); an empty range gives minInclusive.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive], both ends included.
  static float Range(float minInclusive, float maxInclusive);
  static void InitState(uint32_t seed);
};

}  // namespace foundation
