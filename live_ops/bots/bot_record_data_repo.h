#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"
#include "live_ops/bots/profile_data.h"

namespace live_ops {

// A running bot's progress. Times are decimal texts of local-clock ticks.
struct BotScoreRecordModel {
  int Score = 0;
  int ScoreState = 0;  // cycles applied so far, which is also the index of the next one
  std::string lastChangeTime;
};
KASHI_JSON_RECORD(BotScoreRecordModel, Score, ScoreState, lastChangeTime)

struct BotRecordDataModel {
  std::string Id;
  std::optional<live_ops::ProfileData> ProfileData;  // null when the owner gave none
  std::string StartTime;
  std::string EndTime;
  // Shared with callers of BotManager::GetBotScoreRecord, who then see later steps.
  std::shared_ptr<BotScoreRecordModel> ScoreRecord = std::make_shared<BotScoreRecordModel>();
};

// The stored form of every running bot (preference "BotSavedRepo").
struct BotRecordDataRepo {
  std::vector<BotRecordDataModel> RecordDataModels;
};

void to_json(nlohmann::ordered_json& json, const BotRecordDataModel& record);
void from_json(const nlohmann::ordered_json& json, BotRecordDataModel& record);
void to_json(nlohmann::ordered_json& json, const BotRecordDataRepo& repo);
void from_json(const nlohmann::ordered_json& json, BotRecordDataRepo& repo);

}  // namespace live_ops
