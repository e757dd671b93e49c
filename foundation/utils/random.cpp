/*
 * Draws integers and floats from one generator created on first use. Both Range overloads advance
 * the same sequence, so after InitState a run repeats only if its draws come in the same order.
 */
#include "foundation/utils/random.h"

#include <algorithm>
#include <random>

namespace foundation {
namespace {
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int64_t> draw(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
  return static_cast<int>(draw(Generator()));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // A 32-bit draw over its full range, divided by its maximum, reaches both ends exactly.
  double unit = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max());
  double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit;
  // Bounds may come in reverse order, but clamp needs them sorted.
  auto [lo, hi] = std::minmax(minInclusive, maxInclusive);
  return std::clamp(static_cast<float>(value), lo, hi);
}

void Random::InitState(uint32_t seed) {
  Generator().seed(seed);
}

}  // namespace foundation
