#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "foundation/utils/time_span_wrapper.h"
#include "live_ops/bots/bot_performance_config.h"
#include "live_ops/events/base_live_ops_event_config.h"
#include "live_ops/events/remote_event_config_loader.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace live_ops {

// The duel: one bot against the player for `timerToParticipate` from the moment the player asks for an
// opponent. Header-only, because the core game's end-of-level observer reads it.
struct DuelEventConfig : BaseLiveOpsEventConfig {
  static constexpr const char* kClassName = "Features.DuelEvent.Script.Model.Configs.DuelEventConfig";

  // The player's points as the open duel popup holds them; never read from data.
  int playerScore = 0;
  foundation::TimeSpanWrapper timerToParticipate;
  // The preference holding the running duel's finish time (absent or "" while no duel runs), and the
  // name of its timer.
  std::string participantTimerId;
  // In data, the asset keys of the bot programmes a duel's bot may get; each read through the current
  // world's assets, so every competition naming one shares the one object.
  std::vector<std::string> botPerformanceConfigKeys;
  std::vector<std::shared_ptr<BotPerformanceConfig>> botPerformanceConfigs;
  // The programme of the current bot; set when the bot is made or re-armed, never read from data.
  std::shared_ptr<BotPerformanceConfig> selectedBot;
  std::string botID;
  std::vector<foundation::ClaimRewardModel> winRewards;
  std::vector<foundation::ClaimRewardModel> startDuelRewards;

  std::string ExportConfig() const override { return foundation::JsonSerializationUtility::Serialize(*this); }
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const DuelEventConfig& c) {
  to_json(json, static_cast<const BaseLiveOpsEventConfig&>(c));
  json["timerToParticipate"] = c.timerToParticipate;
  json["participantTimerId"] = c.participantTimerId;
  json["botPerformanceConfigs"] = c.botPerformanceConfigKeys;
  json["botID"] = c.botID;
  json["winRewards"] = c.winRewards;
  json["startDuelRewards"] = c.startDuelRewards;
}

// A duel that could never run is refused here, so the loader keeps it out of the game: it needs a
// participation key, a bot id and at least one bot programme.
template <class BasicJsonType>
void from_json(const BasicJsonType& json, DuelEventConfig& c) {
  from_json(json, static_cast<BaseLiveOpsEventConfig&>(c));
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(json, "timerToParticipate", c.timerToParticipate);
  JsonSerializationUtility::ReadMember(json, "participantTimerId", c.participantTimerId);
  JsonSerializationUtility::ReadMember(json, "botPerformanceConfigs", c.botPerformanceConfigKeys);
  JsonSerializationUtility::ReadMember(json, "botID", c.botID);
  JsonSerializationUtility::ReadMember(json, "winRewards", c.winRewards);
  JsonSerializationUtility::ReadMember(json, "startDuelRewards", c.startDuelRewards);
  if (c.participantTimerId.empty())
    throw std::invalid_argument("DuelEventConfig: participantTimerId is empty");
  if (c.botID.empty()) throw std::invalid_argument("DuelEventConfig: botID is empty");
  if (c.botPerformanceConfigKeys.empty())
    throw std::invalid_argument("DuelEventConfig: botPerformanceConfigs is empty");
  c.botPerformanceConfigs.clear();
  for (const std::string& key : c.botPerformanceConfigKeys)
    c.botPerformanceConfigs.push_back(engine::World::Current().assets().Load<BotPerformanceConfig>(key));
}

class DuelConfigLoader : public RemoteEventConfigLoader<DuelEventConfig> {
 public:
  static constexpr const char* kClassName = "Features.DuelEvent.Script.Model.Configs.DuelConfigLoader";
};

}  // namespace live_ops
