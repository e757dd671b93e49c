#pragma once
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "foundation/utils/json_serialization_utility.h"

namespace home {

// A gift code's storage object: {"rewards": [ClaimRewardModel, ...]}.
struct GiftCodeModel {
  std::vector<foundation::ClaimRewardModel> rewards;

  // Whether every reward is one the game knows how to grant, with no negative amount: the code's
  // text comes from the server and is checked before anything of it is paid or the code used up.
  bool HoldsOnlyGrantableRewards() const;
};
KASHI_JSON_RECORD(GiftCodeModel, rewards)

}  // namespace home
