#pragma once
#include "foundation/rewards/claim_reward_model.h"

namespace foundation {

// Applies one reward type, in one context, to the player data.
class IRewardUpdater {
 public:
  virtual ~IRewardUpdater() = default;
  virtual void UpdateReward(ClaimRewardModel& rewardModel) = 0;
};

}  // namespace foundation
