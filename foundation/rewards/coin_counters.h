#pragma once
#include <functional>

#include "foundation/rewards/reward_context.h"

namespace foundation {

// The coin counter of each reward context (the home screen's, the shop's), which shows credited coins
// arriving. The screens lie above this layer, so the composition root says how to reach each one; a
// context it has not filled in has no counter.
class CoinCounters {
 public:
  struct Counter {
    // The counter is on screen.
    std::function<bool()> isShown;
    // Shows `coins`, already credited, arriving on the counter; called only while it is shown.
    std::function<void(int coins)> countUp;
  };

  static void Set(RewardContext context, Counter counter);
  static bool IsShown(RewardContext context);
  static void CountUp(RewardContext context, int coins);
};

}  // namespace foundation
