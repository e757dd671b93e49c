#pragma once
#include <memory>

#include "foundation/rewards/i_reward_updater.h"
#include "foundation/rewards/reward_context.h"
#include "foundation/rewards/reward_type.h"

namespace foundation {

class RewardUpdaterFactory {
 public:
  // A new updater on every call. std::out_of_range for a type outside 0..8 or an unknown context.
  static std::unique_ptr<IRewardUpdater> GetUpdater(RewardType type, RewardContext context);
};

}  // namespace foundation
