/*
 * Keeps one pair of callbacks per reward context, so reward code can query and animate a coin
 * counter without knowing its screen.
 */
#include "foundation/rewards/coin_counters.h"

#include <array>
#include <utility>

namespace foundation {
namespace {
CoinCounters::Counter& Of(RewardContext context) {
  static std::array<CoinCounters::Counter, 2> counters;
  // The context is the array index, and `at` throws std::out_of_range for a value outside 0 and 1.
  return counters.at(static_cast<size_t>(context));
}
}  // namespace

void CoinCounters::Set(RewardContext context, Counter counter) {
  Of(context) = std::move(counter);
}

bool CoinCounters::IsShown(RewardContext context) {
  const Counter& counter = Of(context);
  // An unset callback counts as not shown.
  return counter.isShown && counter.isShown();
}

void CoinCounters::CountUp(RewardContext context, int coins) {
  if (const Counter& counter = Of(context); counter.countUp) counter.countUp(coins);
}

}  // namespace foundation
