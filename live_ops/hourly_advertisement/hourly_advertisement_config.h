#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "live_ops/events/base_live_ops_event_config.h"
#include "live_ops/events/remote_event_config_loader.h"

namespace live_ops {

// The daily rewarded video: what one watched video grants and the count-down after it.
struct HourlyAdvertisementConfig : BaseLiveOpsEventConfig {
  static constexpr const char* kClassName =
      "Features.HourlyAdvertisement.Script.Model.HourlyAdvertisementConfig";

  std::vector<foundation::ClaimRewardModel> rewardModels;
  foundation::TimeSpanWrapper hourlyAdvertisementTime;
  std::string timerKey;
  std::string onReadyMessage;
  std::string onNotReadyMessage;

  const std::vector<foundation::ClaimRewardModel>& WinReward() const { return rewardModels; }
  const foundation::TimeSpanWrapper& HourlyAdvertisementTime() const { return hourlyAdvertisementTime; }
  // When the count-down after a watch at `watchTicks` (server clock) ends: the whole configured time
  // on, but never before the next UTC day, since a video plays only once a UTC day.
  int64_t NextVideoTime(int64_t watchTicks) const;

  std::string ExportConfig() const override;
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const HourlyAdvertisementConfig& c) {
  to_json(json, static_cast<const BaseLiveOpsEventConfig&>(c));
  json["rewardModels"] = c.rewardModels;
  json["hourlyAdvertisementTime"] = c.hourlyAdvertisementTime;
  json["timerKey"] = c.timerKey;
  json["onReadyMessage"] = c.onReadyMessage;
  json["onNotReadyMessage"] = c.onNotReadyMessage;
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, HourlyAdvertisementConfig& c) {
  from_json(json, static_cast<BaseLiveOpsEventConfig&>(c));
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(json, "rewardModels", c.rewardModels);
  JsonSerializationUtility::ReadMember(json, "hourlyAdvertisementTime", c.hourlyAdvertisementTime);
  JsonSerializationUtility::ReadMember(json, "timerKey", c.timerKey);
  JsonSerializationUtility::ReadMember(json, "onReadyMessage", c.onReadyMessage);
  JsonSerializationUtility::ReadMember(json, "onNotReadyMessage", c.onNotReadyMessage);
}

class HourlyAdvertisementConfigLoader : public RemoteEventConfigLoader<HourlyAdvertisementConfig> {
 public:
  static constexpr const char* kClassName =
      "Features.HourlyAdvertisement.Script.Model.HourlyAdvertisementConfigLoader";
};

// The video's one preference key: the server-clock ticks of the last rewarded watch (absent: never).
class HourlyAdvertisementTokenGenerator {
 public:
  static std::string SaveTimerToken() { return "HourlyAdv_Save_Timer"; }
  static std::vector<std::string> GetAllTokens() { return {SaveTimerToken()}; }
  static void ClearAllTokensData();
  // The stored watch, 0 when there is none or it cannot be read.
  static int64_t LoadWatchTime();
  // The UTC day code of the stored watch (10101 for none).
  static int WatchDay();
};

}  // namespace live_ops
