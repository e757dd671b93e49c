#pragma once
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "foundation/utils/json_serialization_utility.h"

namespace online {

// The store a build is published for; kept as its number in the asset.
enum class PublishStore : int { CafeBazaar = 0, Myket = 1 };

// The build settings, the configuration asset "GameVersionDetail": every build ships one.
struct GameVersionDetail {
  // This build's number, which the server compares with its update thresholds.
  int bundleVersion = 0;
  PublishStore store = PublishStore::CafeBazaar;
  std::string myketAppLink;
  std::string cafeAppLink;
  std::vector<foundation::ClaimRewardModel> onUpdateGameRewards;
};
KASHI_JSON_RECORD(GameVersionDetail, bundleVersion, store, myketAppLink, cafeAppLink, onUpdateGameRewards)

}  // namespace online
