#pragma once
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "live_ops/bots/bot_performance_config.h"
#include "live_ops/events/base_live_ops_event_config.h"
#include "live_ops/events/i_event_config_loader.h"
#include "online/remote_config/i_remote_config.h"

namespace live_ops {

// The shop race: the player against four bots to `WinScore` won levels on the day the race starts.
struct RaceEventConfig : BaseLiveOpsEventConfig {
  static constexpr const char* kClassName = "Features.ShopRace.Script.Model.RaceEventConfig";

  std::string title;
  int WinScore = 0;
  std::string chestKey;
  BotIdPerformancePairedData botPerformances_1;
  BotIdPerformancePairedData botPerformances_2;
  BotIdPerformancePairedData botPerformances_3;
  BotIdPerformancePairedData botPerformances_4;
  std::vector<foundation::ClaimRewardModel> winReward;
  std::vector<foundation::ClaimRewardModel> loseReward;

  // The four bots in the order of their fields.
  std::array<const BotIdPerformancePairedData*, 4> BotPerformances() const {
    return {&botPerformances_1, &botPerformances_2, &botPerformances_3, &botPerformances_4};
  }

  std::string ExportConfig() const override;
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const RaceEventConfig& c) {
  to_json(json, static_cast<const BaseLiveOpsEventConfig&>(c));
  json["title"] = c.title;
  json["WinScore"] = c.WinScore;
  json["chestKey"] = c.chestKey;
  json["botPerformances_1"] = c.botPerformances_1;
  json["botPerformances_2"] = c.botPerformances_2;
  json["botPerformances_3"] = c.botPerformances_3;
  json["botPerformances_4"] = c.botPerformances_4;
  json["winReward"] = c.winReward;
  json["loseReward"] = c.loseReward;
}

// Every bar of the race is a fraction of WinScore, and every bot needs an id and a programme: a race
// without them could never be run, so it is refused here and the loader keeps it out of the game.
template <class BasicJsonType>
void from_json(const BasicJsonType& json, RaceEventConfig& c) {
  from_json(json, static_cast<BaseLiveOpsEventConfig&>(c));
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(json, "title", c.title);
  JsonSerializationUtility::ReadMember(json, "WinScore", c.WinScore);
  JsonSerializationUtility::ReadMember(json, "chestKey", c.chestKey);
  JsonSerializationUtility::ReadMember(json, "botPerformances_1", c.botPerformances_1);
  JsonSerializationUtility::ReadMember(json, "botPerformances_2", c.botPerformances_2);
  JsonSerializationUtility::ReadMember(json, "botPerformances_3", c.botPerformances_3);
  JsonSerializationUtility::ReadMember(json, "botPerformances_4", c.botPerformances_4);
  JsonSerializationUtility::ReadMember(json, "winReward", c.winReward);
  JsonSerializationUtility::ReadMember(json, "loseReward", c.loseReward);
  if (c.WinScore <= 0)
    throw std::invalid_argument("RaceEventConfig " + c.eventId + ": WinScore must be above 0");
  for (const BotIdPerformancePairedData* bot : c.BotPerformances())
    if (bot->Id.empty() || !bot->PerformanceConfig)
      throw std::invalid_argument("RaceEventConfig " + c.eventId +
                                  ": every bot needs an Id and a PerformanceConfig");
}

// The races designers prepared, by key; the event registry names the one that runs.
struct RaceEventConfigRepo : online::IRemoteConfig {
  static constexpr const char* kClassName = "Features.ShopRace.Script.Model.RaceEventConfigRepo";
  static constexpr const char* kKey = "RaceEventConfigRepo";

  std::map<std::string, RaceEventConfig> EventConfigCollection;

  // Editor tooling: the repository's JSON text, that text as one JSON string, and an import that does
  // nothing.
  std::string ExportConfig() const;
  std::string ExportEscapedConfig() const;
  void ImportConfig(const std::string&) {}
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const RaceEventConfigRepo& repo) {
  json = BasicJsonType::object();
  BasicJsonType races = BasicJsonType::object();
  for (const auto& [key, race] : repo.EventConfigCollection) races[key] = race;
  json["EventConfigCollection"] = races;
}
template <class BasicJsonType>
void from_json(const BasicJsonType& json, RaceEventConfigRepo& repo) {
  if (!json.is_object()) throw std::invalid_argument("RaceEventConfigRepo must be a JSON object");
  repo.EventConfigCollection.clear();
  auto races = json.find("EventConfigCollection");
  if (races == json.end() || races->is_null()) return;
  if (!races->is_object())
    throw std::invalid_argument("EventConfigCollection must be an object keyed by race");
  for (auto it = races->begin(); it != races->end(); ++it)
    repo.EventConfigCollection[it.key()] = it.value().template get<RaceEventConfig>();
}

// Reads the repository at once, without waiting for this run's remote fetch: this run's text, else the
// cached one, else the built-in asset. A key the repository lacks fails the load.
class RaceEventConfigLoader : public IEventConfigLoader {
 public:
  static constexpr const char* kClassName = "Features.ShopRace.Script.Model.RaceEventConfigLoader";

  engine::Task<std::shared_ptr<BaseLiveOpsEventConfig>> LoadConfig(std::string defaultKey) override;
};

}  // namespace live_ops
