#pragma once

namespace core_game {

// The random source the level loader draws from; the game passes SharedRandom (its one shared
// generator), tests a scripted or seeded one.
class IRandom {
 public:
  virtual ~IRandom() = default;
  // Uniform in [minInclusive, maxExclusive).
  virtual int RangeInt(int minInclusive, int maxExclusive) = 0;
  // Uniform in [minInclusive, maxInclusive].
  virtual float RangeFloat(float minInclusive, float maxInclusive) = 0;
};

}  // namespace core_game
