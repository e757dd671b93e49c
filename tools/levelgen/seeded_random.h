#pragma once
#include <cstdint>

#include "core_game/level_loading/i_random.h"

namespace levelgen {

// SplitMix64 with its own range mapping, so the generator's output depends on the seed alone and not
// on the standard library's distributions.
class SeededRandom : public core_game::IRandom {
 public:
  explicit SeededRandom(uint64_t seed) : _state(seed) {}

  uint64_t Next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int RangeInt(int minInclusive, int maxExclusive) override {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
  }
  float RangeFloat(float minInclusive, float maxInclusive) override {
    return minInclusive + static_cast<float>(Unit()) * (maxInclusive - minInclusive);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t _state;
};

}  // namespace levelgen
