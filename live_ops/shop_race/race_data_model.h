#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "live_ops/bots/bot_performance_config.h"

namespace live_ops {

// One bot of the current race as the popup last showed it.
struct RaceBotDataModel {
  // Written by value; a copy read back from the store carries no progress action.
  std::shared_ptr<BotPerformanceConfig> PerformanceConfig;
  std::string id;
  int pos = 0;
  int lastScore = 0;
  // Never above WinScore.
  int score = 0;
};

// The current race's bots, in slot order once the race has started.
struct RaceDataModel {
  std::vector<RaceBotDataModel> botData;

  // The record under "Race_Data_Model_Token"; a missing or unreadable one reads as an empty record.
  static RaceDataModel FromPrefs();
  void ToPrefs() const;
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const RaceBotDataModel& bot) {
  json = BasicJsonType::object();
  if (bot.PerformanceConfig)
    json["PerformanceConfig"] = *bot.PerformanceConfig;
  else
    json["PerformanceConfig"] = nullptr;
  json["id"] = bot.id;
  json["pos"] = bot.pos;
  json["lastScore"] = bot.lastScore;
  json["score"] = bot.score;
}
template <class BasicJsonType>
void from_json(const BasicJsonType& json, RaceBotDataModel& bot) {
  if (!json.is_object()) throw std::invalid_argument("a JSON object was expected for RaceBotDataModel");
  using foundation::JsonSerializationUtility;
  auto config = json.find("PerformanceConfig");
  if (config != json.end() && !config->is_null()) {
    bot.PerformanceConfig = std::make_shared<BotPerformanceConfig>();
    from_json(nlohmann::json(*config), *bot.PerformanceConfig);
  }
  JsonSerializationUtility::ReadMember(json, "id", bot.id);
  JsonSerializationUtility::ReadMember(json, "pos", bot.pos);
  JsonSerializationUtility::ReadMember(json, "lastScore", bot.lastScore);
  JsonSerializationUtility::ReadMember(json, "score", bot.score);
}
KASHI_JSON_RECORD(RaceDataModel, botData)

}  // namespace live_ops
