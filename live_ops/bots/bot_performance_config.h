#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/utils/date_time_wrapper.h"
#include "foundation/utils/json_serialization_utility.h"
#include "foundation/utils/time_span_wrapper.h"
#include "platform/engine/assets.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace core_game {
class IRandom;
}

namespace live_ops {

struct CyclePossibilityData {
  int Score = 0;          // the step value
  float Possibility = 0;  // its weight
};
KASHI_JSON_RECORD(CyclePossibilityData, Score, Possibility)

// What runs after a bot's step, set at run time by the screen that shows the bots. The configuration
// objects are shared and outlive any screen, so the action is held together with a handle to its
// owner and runs only while that owner exists.
class ProgressedAction {
 public:
  void Bind(engine::Ref<engine::Object> owner, std::function<void()> action);
  void Clear();
  bool IsSet() const;
  void operator()() const;

 private:
  engine::Ref<engine::Object> _owner;
  std::function<void()> _action;
};

// One cycle of a bot's programme: when `duration` has passed, a step drawn from the weighted table
// replaces the score or is added to it.
struct CycleData {
  bool ReplacingScoreBot = false;
  foundation::TimeSpanWrapper duration;
  std::vector<CyclePossibilityData> CyclePossibilitiesData;
  ProgressedAction OnProgressed;  // not part of the authored data

  // Scales the weights to sum to 100, in place; a table whose weights sum to exactly 0 stays as it is.
  void NormalizePossibilities();
  // Normalises, then walks the table with a draw in [0, 100]: the first entry whose running sum reaches
  // the draw, else the last entry. 0 for an empty table (loading refuses those).
  int PickScore(core_game::IRandom& random);
};

// How one kind of bot scores over time (a configuration asset per kind, named by the competitions).
// Reading refuses a cycle without entries and, for a bot that starts at a set moment, a moment that is
// not a date, each named by its place in the programme.
struct BotPerformanceConfig {
  bool isAutoStartBot = true;
  foundation::DateTimeWrapper StartDateTime;
  std::vector<CycleData> cycleDatas;

  bool GetManualStart() const { return !isAutoStartBot; }
  // Sets the OnProgressed of every cycle, replacing what was there: the competitions follow each of
  // their bots' steps this way, and only while `owner` exists.
  void BindOnProgressed(const engine::Ref<engine::Object>& owner, const std::function<void()>& action);
};

// The authored data only; OnProgressed is never written.
template <class BasicJsonType>
void to_json(BasicJsonType& json, const CycleData& cycle) {
  json = BasicJsonType::object();
  json["ReplacingScoreBot"] = cycle.ReplacingScoreBot;
  json["duration"] = cycle.duration;
  json["CyclePossibilitiesData"] = cycle.CyclePossibilitiesData;
}
template <class BasicJsonType>
void to_json(BasicJsonType& json, const BotPerformanceConfig& config) {
  json = BasicJsonType::object();
  json["isAutoStartBot"] = config.isAutoStartBot;
  json["StartDateTime"] = config.StartDateTime;
  json["cycleDatas"] = config.cycleDatas;
}
void from_json(const nlohmann::json& json, CycleData& cycle);
void from_json(const nlohmann::json& json, BotPerformanceConfig& config);

// A competition's bot: its id and the configuration it plays by. In configuration data the
// configuration is named by its asset key and read through the current world's assets, so every
// competition naming it shares the one object (and what is set on it at run time).
struct BotIdPerformancePairedData {
  std::string Id;
  std::shared_ptr<BotPerformanceConfig> PerformanceConfig;
  // The asset key the configuration was read from, which is also how it is written.
  std::string PerformanceConfigKey;
};
template <class BasicJsonType>
void to_json(BasicJsonType& json, const BotIdPerformancePairedData& paired) {
  json = BasicJsonType::object();
  json["Id"] = paired.Id;
  json["PerformanceConfig"] = paired.PerformanceConfigKey;
}
template <class BasicJsonType>
void from_json(const BasicJsonType& json, BotIdPerformancePairedData& paired) {
  if (!json.is_object()) throw std::invalid_argument("a paired bot must be a JSON object");
  foundation::JsonSerializationUtility::ReadMember(json, "Id", paired.Id);
  foundation::JsonSerializationUtility::ReadMember(json, "PerformanceConfig", paired.PerformanceConfigKey);
  paired.PerformanceConfig =
      engine::World::Current().assets().Load<BotPerformanceConfig>(paired.PerformanceConfigKey);
}

}  // namespace live_ops
