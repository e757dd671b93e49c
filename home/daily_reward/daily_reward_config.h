#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "foundation/utils/json_serialization_utility.h"
#include "online/remote_config/i_remote_config.h"

namespace home {

// The pictures of one reward of the calendar, by texture key, so that a fetched copy reads as the
// built-in asset does.
struct DailyRewardSprites {
  std::string icon;
  std::string ribbon;
};
KASHI_JSON_RECORD(DailyRewardSprites, icon, ribbon)

// One calendar day: its rewards in their stored order, and whether it is the special cell.
struct DailyRewardModel {
  bool IsSpecial = false;
  std::vector<std::pair<DailyRewardSprites, foundation::ClaimRewardModel>> rewardModels;
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const DailyRewardModel& m) {
  json = BasicJsonType::object();
  json["IsSpecial"] = m.IsSpecial;
  json["rewardModels"] = foundation::JsonSerializationUtility::ItemsToJson<BasicJsonType>(m.rewardModels);
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, DailyRewardModel& m) {
  if (!json.is_object()) throw std::invalid_argument("a JSON object was expected for DailyRewardModel");
  foundation::JsonSerializationUtility::ReadMember(json, "IsSpecial", m.IsSpecial);
  foundation::JsonSerializationUtility::ReadItems(json, "rewardModels", m.rewardModels);
}

// The seven-day calendar (remote configuration "DailyRewardConfig"; built-in asset of the same name):
// the cells shown and each day's rewards by its 0-based index.
struct DailyRewardConfig : online::IRemoteConfig {
  static constexpr const char* Key = "DailyRewardConfig";
  static constexpr const char* ClassName = "Features.DailyReward.Script.Model.DailyRewardConfig";

  int dayCount = 0;
  std::map<int, DailyRewardModel> stepRewardPairs;

  // The day of that index, or null when the configuration has none.
  const DailyRewardModel* GetDailyRewardModel(int stepId) const;
  const DailyRewardModel* GetClaimRewards(int stepId) const { return GetDailyRewardModel(stepId); }
  int GetStepRewardPairsCount() const { return static_cast<int>(stepRewardPairs.size()); }
  int DayCount() const { return dayCount; }

  // The designers' console operations, which this configuration does not offer: each throws.
  std::string ExportConfig() const;
  void ImportConfig(const std::string& jsonString);
  std::string ExportEscapedConfig() const;
};

// A day index given twice throws std::invalid_argument, as a dictionary read twice would.
template <class BasicJsonType>
void to_json(BasicJsonType& json, const DailyRewardConfig& c) {
  json = BasicJsonType::object();
  json["dayCount"] = c.dayCount;
  json["stepRewardPairs"] = foundation::JsonSerializationUtility::ItemsToJson<BasicJsonType>(
      std::vector<std::pair<int, DailyRewardModel>>(c.stepRewardPairs.begin(), c.stepRewardPairs.end()));
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, DailyRewardConfig& c) {
  if (!json.is_object()) throw std::invalid_argument("a JSON object was expected for DailyRewardConfig");
  foundation::JsonSerializationUtility::ReadMember(json, "dayCount", c.dayCount);
  std::vector<std::pair<int, DailyRewardModel>> days;
  foundation::JsonSerializationUtility::ReadItems(json, "stepRewardPairs", days);
  c.stepRewardPairs.clear();
  for (auto& [index, day] : days)
    if (!c.stepRewardPairs.emplace(index, std::move(day)).second)
      throw std::invalid_argument("stepRewardPairs holds day " + std::to_string(index) + " twice");
}

}  // namespace home
