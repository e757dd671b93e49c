#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// The Adivery application id and rewarded placement. Settings, never logged.
struct AdiveryConfig {
  std::string appId;
  std::string rewardedAdsId;

  const std::string& AppId() const { return appId; }
  const std::string& RewardedAdsId() const { return rewardedAdsId; }
};
KASHI_JSON_RECORD(AdiveryConfig, appId, rewardedAdsId)

}  // namespace online
