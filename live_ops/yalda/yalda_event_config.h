/*
 * Holds the event's settings, reads and writes them as JSON, and gives them a remote loader. Both
 * JSON functions handle the base part first and then the event's own members under the same keys,
 * so a new setting has to be added to both to survive a round trip.
 */
#pragma once
#include <string>

#include "core_game/model/level_tag.h"
#include "live_ops/events/base_live_ops_event_config.h"
#include "live_ops/events/remote_event_config_loader.h"

namespace live_ops {

// The seasonal event: who may enter, where its final results lie, and the event currency a won event
// level and a referral earn.
struct YaldaEventConfig : BaseLiveOpsEventConfig {
  static constexpr const char* kClassName = "Features.YaldaEvent.Script.Model.YaldaEventConfig";

  // The lowest main level counter (PlayerScore) that may enter.
  int MinLevel = 0;
  // Shown on a tap while PlayerScore is below MinLevel: with MinLevel 30, a score of 29 gets this
  // message and 30 gets the event popup.
  std::string UnderLevelNotifMessage;
  std::string ResultCollectionName;
  std::string ResultCollectionKey;
  // GetLevelScore returns one of these four by difficulty: with 10 here and 20 in HardLevelScore,
  // a hard level yields 20.
  int NormalLevelScore = 0;
  int HardLevelScore = 0;
  int VeryHardLevelScore = 0;
  int ExtraHardLevelScore = 0;
  int ReferralRewardAmount = 0;

  // The currency of a won level of `tag`; a tag outside the four difficulties throws std::out_of_range.
  int GetLevelScore(core_game::LevelTag tag) const;

  std::string ExportConfig() const override;
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const YaldaEventConfig& c) {
  // The cast selects the base type's overload; without it this template would match again and call
  // itself without end.
  to_json(json, static_cast<const BaseLiveOpsEventConfig&>(c));
  json["MinLevel"] = c.MinLevel;
  json["UnderLevelNotifMessage"] = c.UnderLevelNotifMessage;
  json["ResultCollectionName"] = c.ResultCollectionName;
  json["ResultCollectionKey"] = c.ResultCollectionKey;
  json["NormalLevelScore"] = c.NormalLevelScore;
  json["HardLevelScore"] = c.HardLevelScore;
  json["VeryHardLevelScore"] = c.VeryHardLevelScore;
  json["ExtraHardLevelScore"] = c.ExtraHardLevelScore;
  json["ReferralRewardAmount"] = c.ReferralRewardAmount;
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, YaldaEventConfig& c) {
  // Same cast as in to_json, here to fill the base part; the keys below must match the ones
  // written there exactly.
  from_json(json, static_cast<BaseLiveOpsEventConfig&>(c));
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(json, "MinLevel", c.MinLevel);
  JsonSerializationUtility::ReadMember(json, "UnderLevelNotifMessage", c.UnderLevelNotifMessage);
  JsonSerializationUtility::ReadMember(json, "ResultCollectionName", c.ResultCollectionName);
  JsonSerializationUtility::ReadMember(json, "ResultCollectionKey", c.ResultCollectionKey);
  JsonSerializationUtility::ReadMember(json, "NormalLevelScore", c.NormalLevelScore);
  JsonSerializationUtility::ReadMember(json, "HardLevelScore", c.HardLevelScore);
  JsonSerializationUtility::ReadMember(json, "VeryHardLevelScore", c.VeryHardLevelScore);
  JsonSerializationUtility::ReadMember(json, "ExtraHardLevelScore", c.ExtraHardLevelScore);
  JsonSerializationUtility::ReadMember(json, "ReferralRewardAmount", c.ReferralRewardAmount);
}

class YaldaConfigLoader : public RemoteEventConfigLoader<YaldaEventConfig> {
 public:
  static constexpr const char* kClassName = "Features.YaldaEvent.Script.Model.YaldaConfigLoader";
};

}  // namespace live_ops
