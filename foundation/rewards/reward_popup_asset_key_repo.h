#pragma once
#include <map>
#include <string>

#include "foundation/player_data/data_key_collection.h"
#include "foundation/rewards/reward_type.h"

namespace foundation {

// The icon sprite of each reward type (configuration asset "RewardPopupAssetKeyRepo"), written as
// {"RewardKeyCollection": {"coin": "rewards/coin", ...}}.
struct RewardPopupAssetKeyRepo {
  std::map<RewardType, std::string> RewardKeyCollection;
};
KASHI_DATA_KEY_REPO_JSON(RewardPopupAssetKeyRepo, RewardKeyCollection)

}  // namespace foundation
