/*
 * Holds the win streak's settings and their conversion to and from JSON. The to_json and from_json
 * pairs build on one another: the config's pair first handles its base class, then its own
 * members, and passes each entry of the step table to the step's pair, which in turn uses the
 * point helpers. Reading works in place on an existing object, and data of the wrong shape ends in
 * an exception rather than in a default.
 */
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "live_ops/events/base_live_ops_event_config.h"
#include "live_ops/events/remote_event_config_loader.h"
#include "platform/engine/math.h"

namespace live_ops {

// One step of the race: how many of the remaining players drop out there (percent, drawn between the
// two rates) and where the racers stand before and after it.
struct WinStreakStepData {
  // Read from the entry itself and not compared with the key it is stored under. Lookups go by the
  // key while the popup's jump and win checks use this number, so the data must keep the two
  // equal.
  int Step = 0;
  float MinUserChurnRates = 0;
  float MaxUserChurnRates = 0;
  // Both positions are for the whole group: the main section adds each racer's own offset from the
  // start point and uses x and y alone.
  engine::Vec3 CurrentPosition;
  engine::Vec3 NextPosition;
};

// Points are written as {"x", "y", "z"}; an absent member keeps its value.
template <class BasicJsonType>
BasicJsonType WinStreakPointToJson(const engine::Vec3& p) {
  BasicJsonType json = BasicJsonType::object();
  json["x"] = p.x;
  json["y"] = p.y;
  json["z"] = p.z;
  return json;
}
// A missing or null point leaves p alone. A value of another type throws with the member's name in
// the message, so that a bad entry can be found in the data.
template <class BasicJsonType>
void ReadWinStreakPoint(const BasicJsonType& json, const char* name, engine::Vec3& p) {
  auto it = json.find(name);
  if (it == json.end() || it->is_null()) return;
  if (!it->is_object()) throw std::invalid_argument(std::string(name) + " must be an object with x, y and z");
  foundation::JsonSerializationUtility::ReadMember(*it, "x", p.x);
  foundation::JsonSerializationUtility::ReadMember(*it, "y", p.y);
  foundation::JsonSerializationUtility::ReadMember(*it, "z", p.z);
}

// The JSON library finds this by argument-dependent lookup, so it must stay in the namespace of
// WinStreakStepData. The config's to_json relies on it when it assigns a step into its object.
template <class BasicJsonType>
void to_json(BasicJsonType& json, const WinStreakStepData& step) {
  json = BasicJsonType::object();
  json["Step"] = step.Step;
  json["MinUserChurnRates"] = step.MinUserChurnRates;
  json["MaxUserChurnRates"] = step.MaxUserChurnRates;
  json["CurrentPosition"] = WinStreakPointToJson<BasicJsonType>(step.CurrentPosition);
  json["NextPosition"] = WinStreakPointToJson<BasicJsonType>(step.NextPosition);
}
// Null is refused here, unlike for a point. The config's from_json gets here through
// get<WinStreakStepData>(), which needs the step to be default constructible.
template <class BasicJsonType>
void from_json(const BasicJsonType& json, WinStreakStepData& step) {
  if (!json.is_object()) throw std::invalid_argument("a JSON object was expected for WinStreakStepData");
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(json, "Step", step.Step);
  JsonSerializationUtility::ReadMember(json, "MinUserChurnRates", step.MinUserChurnRates);
  JsonSerializationUtility::ReadMember(json, "MaxUserChurnRates", step.MaxUserChurnRates);
  ReadWinStreakPoint(json, "CurrentPosition", step.CurrentPosition);
  ReadWinStreakPoint(json, "NextPosition", step.NextPosition);
}

struct WinStreakEventConfig : BaseLiveOpsEventConfig {
  static constexpr const char* kClassName = "Features.WinStreak.Scripts.Model.Configs.WinStreakEventConfig";

  // The second number of the main section's player counter, as in 63/100.
  int botCount = 0;
  // The start section sets the won runs against this, as in 2 / 5.
  int maxWinCount = 0;
  // A step number at or above this wins the run: with 7, step 6 goes on and step 7 wins. At the
  // default 0, step 0 would already pass.
  int maxSteps = 0;
  // Sprite keys of the simulated players' pictures and frames.
  std::vector<std::string> avatarSprites;
  // Picture and frame are drawn by separate random indexes, so the two lists need no matching
  // order.
  std::vector<std::string> avatarFrameSprites;
  std::vector<foundation::ClaimRewardModel> winReward;
  std::vector<foundation::ClaimRewardModel> rewardModels;
  // Step count → its step; stored in JSON as an object keyed by the step count's decimal text.
  std::map<int, WinStreakStepData> winStreakSteps;

  int BotCount() const { return botCount; }
  int MaxWinCount() const { return maxWinCount; }
  int MaxSteps() const { return maxSteps; }
  const std::vector<foundation::ClaimRewardModel>& WinReward() const { return winReward; }
  const std::vector<foundation::ClaimRewardModel>& RewardModels() const { return rewardModels; }
  bool TryToGetWinStreakData(int step, WinStreakStepData& stepData) const;
  // Empty for an index outside the list.
  std::string GetAvatarSprite(int index) const;
  std::string GetAvatarFrameSprite(int index) const;

  std::string ExportConfig() const override;
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const WinStreakEventConfig& c) {
  // The cast picks the base overload; without it this function would call itself without end.
  to_json(json, static_cast<const BaseLiveOpsEventConfig&>(c));
  json["botCount"] = c.botCount;
  json["maxWinCount"] = c.maxWinCount;
  json["maxSteps"] = c.maxSteps;
  json["avatarSprites"] = c.avatarSprites;
  json["avatarFrameSprites"] = c.avatarFrameSprites;
  json["winReward"] = c.winReward;
  json["rewardModels"] = c.rewardModels;
  BasicJsonType steps = BasicJsonType::object();
  // Step 3 is written under "3", which from_json turns back into 3.
  for (const auto& [count, step] : c.winStreakSteps) steps[std::to_string(count)] = step;
  json["winStreakSteps"] = steps;
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, WinStreakEventConfig& c) {
  // The cast keeps this from calling itself, as in to_json.
  from_json(json, static_cast<BaseLiveOpsEventConfig&>(c));
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(json, "botCount", c.botCount);
  JsonSerializationUtility::ReadMember(json, "maxWinCount", c.maxWinCount);
  JsonSerializationUtility::ReadMember(json, "maxSteps", c.maxSteps);
  JsonSerializationUtility::ReadMember(json, "avatarSprites", c.avatarSprites);
  JsonSerializationUtility::ReadMember(json, "avatarFrameSprites", c.avatarFrameSprites);
  JsonSerializationUtility::ReadMember(json, "winReward", c.winReward);
  JsonSerializationUtility::ReadMember(json, "rewardModels", c.rewardModels);
  auto steps = json.find("winStreakSteps");
  // Without a table in the JSON, the steps already in c stay.
  if (steps == json.end() || steps->is_null()) return;
  if (!steps->is_object())
    throw std::invalid_argument("winStreakSteps must be an object keyed by step count");
  // A table that is present replaces the old one whole, so no stale step survives beside the new
  // ones. std::stoi throws for a key that does not start with a number.
  c.winStreakSteps.clear();
  for (auto it = steps->begin(); it != steps->end(); ++it)
    c.winStreakSteps[std::stoi(it.key())] = it.value().template get<WinStreakStepData>();
}

// Adds just the class name; the loading itself comes from the base template.
class WinStreakConfigLoader : public RemoteEventConfigLoader<WinStreakEventConfig> {
 public:
  static constexpr const char* kClassName = "Features.WinStreak.Scripts.Model.Configs.WinStreakConfigLoader";
};

}  // namespace live_ops
