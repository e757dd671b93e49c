#pragma once
#include "core_game/level_loading/i_random.h"
#include "foundation/utils/random.h"

namespace core_game {

// The game's one shared random source, as the level loader takes it.
class SharedRandom : public IRandom {
 public:
  int RangeInt(int minInclusive, int maxExclusive) override {
    return foundation::Random::Range(minInclusive, maxExclusive);
  }
  float RangeFloat(float minInclusive, float maxInclusive) override {
    return foundation::Random::Range(minInclusive, maxInclusive);
  }
};

}  // namespace core_game
