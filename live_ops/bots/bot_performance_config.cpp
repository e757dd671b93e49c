/*
 * Reads bot score programmes from JSON and draws a cycle's score from its weighted table. Loading
 * works down from the configuration to its cycles and throws std::invalid_argument for a malformed
 * object or an empty table, so later draws find entries to choose from. At run time an owner binds
 * one action to the cycles, and it is skipped once that owner has gone. Weights and actions sit in
 * the configuration object itself, so everyone sharing that object sees them change.
 */
#include "live_ops/bots/bot_performance_config.h"

#include <stdexcept>
#include <utility>

#include "core_game/level_loading/i_random.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace live_ops {

using foundation::JsonSerializationUtility;

void ProgressedAction::Bind(engine::Ref<engine::Object> owner, std::function<void()> action) {
  _owner = owner;
  _action = std::move(action);
}

void ProgressedAction::Clear() {
  _owner.Reset();
  _action = nullptr;
}

bool ProgressedAction::IsSet() const {
  // Both halves are needed: the handle tests false once the owner no longer exists, which keeps an
  // action that may point into that owner from running.
  return _action && _owner;
}

void ProgressedAction::operator()() const {
  if (IsSet()) _action();
}

void CycleData::NormalizePossibilities() {
  float total = 0;
  for (const CyclePossibilityData& entry : CyclePossibilitiesData) total += entry.Possibility;
  // Guards the division below. Weights 1 and 3 total 4 and become 25 and 75; running this again on
  // them changes nothing beyond rounding, so normalising before every draw is harmless.
  if (total == 0) return;
  for (CyclePossibilityData& entry : CyclePossibilitiesData)
    entry.Possibility = entry.Possibility / total * 100;
}

int CycleData::PickScore(core_game::IRandom& random) {
  NormalizePossibilities();
  if (CyclePossibilitiesData.empty()) return 0;
  const float draw = random.RangeFloat(0, 100);
  float sum = 0;
  for (const CyclePossibilityData& entry : CyclePossibilitiesData) {
    sum += entry.Possibility;
    // With entries of 25 and 75, a draw of 25 takes the first and a draw of 25.1 the second.
    if (draw <= sum) return entry.Score;
  }
  // Reached when rounding leaves the final sum just below the draw, or when the weights total 0
  // and the draw is above 0.
  return CyclePossibilitiesData.back().Score;
}

void BotPerformanceConfig::BindOnProgressed(const engine::Ref<engine::Object>& owner,
                                            const std::function<void()>& action) {
  for (CycleData& cycle : cycleDatas) cycle.OnProgressed.Bind(owner, action);
}

void from_json(const nlohmann::json& json, CycleData& cycle) {
  if (!json.is_object()) throw std::invalid_argument("a cycle must be a JSON object");
  JsonSerializationUtility::ReadMember(json, "ReplacingScoreBot", cycle.ReplacingScoreBot);
  JsonSerializationUtility::ReadMember(json, "duration", cycle.duration);
  JsonSerializationUtility::ReadMember(json, "CyclePossibilitiesData", cycle.CyclePossibilitiesData);
}

void from_json(const nlohmann::json& json, BotPerformanceConfig& config) {
  if (!json.is_object()) throw std::invalid_argument("BotPerformanceConfig must be a JSON object");
  JsonSerializationUtility::ReadMember(json, "isAutoStartBot", config.isAutoStartBot);
  JsonSerializationUtility::ReadMember(json, "StartDateTime", config.StartDateTime);
  JsonSerializationUtility::ReadMember(json, "cycleDatas", config.cycleDatas);
  // The index in the message counts from 0, so the second cycle is reported as cycle 1.
  for (size_t i = 0; i < config.cycleDatas.size(); ++i)
    if (config.cycleDatas[i].CyclePossibilitiesData.empty())
      throw std::invalid_argument("cycle " + std::to_string(i) +
                                  " of cycleDatas has no CyclePossibilitiesData");
  // The date is checked only for a manual start; an automatic one loads whatever its StartDateTime
  // holds.
  if (config.GetManualStart()) {
    try {
      // Called for its exception alone. It is turned into std::invalid_argument, like the other
      // refusals here, with the date's parts in the text.
      config.StartDateTime.GetDateTime();
    } catch (const std::out_of_range&) {
      const foundation::DateTimeWrapper& d = config.StartDateTime;
      throw std::invalid_argument("StartDateTime " + std::to_string(d.year) + "-" + std::to_string(d.month) +
                                  "-" + std::to_string(d.day) + " " + std::to_string(d.hour) + ":" +
                                  std::to_string(d.minute) + ":" + std::to_string(d.second) +
                                  " is not a date");
    }
  }
}

void from_json(const nlohmann::json& json, BotIdPerformancePairedData& paired) {
  if (!json.is_object()) throw std::invalid_argument("a paired bot must be a JSON object");
  JsonSerializationUtility::ReadMember(json, "Id", paired.Id);
  std::string key;
  JsonSerializationUtility::ReadMember(json, "PerformanceConfig", key);
  paired.PerformanceConfig = engine::World::Current().assets().Load<BotPerformanceConfig>(key);
}

}  // namespace live_ops
