/*
 * Converts running bots' records to and from the ordered JSON in which they are stored. The repo
 * level wraps the list of records, and each record nests its optional profile and its score, with
 * absent parts written as null. Ordered JSON keeps members in the order they are assigned, so
 * reordering the assignments changes the stored text.
 */
#include "live_ops/bots/bot_record_data_repo.h"

#include <stdexcept>

namespace live_ops {

using foundation::JsonSerializationUtility;

void to_json(nlohmann::ordered_json& json, const BotRecordDataModel& record) {
  json = nlohmann::ordered_json::object();
  json["Id"] = record.Id;
  json["ProfileData"] = record.ProfileData ? nlohmann::ordered_json(*record.ProfileData) : nullptr;
  json["StartTime"] = record.StartTime;
  json["EndTime"] = record.EndTime;
  json["ScoreRecord"] = record.ScoreRecord ? nlohmann::ordered_json(*record.ScoreRecord) : nullptr;
}

void from_json(const nlohmann::ordered_json& json, BotRecordDataModel& record) {
  if (!json.is_object()) throw std::invalid_argument("a bot record must be a JSON object");
  JsonSerializationUtility::ReadMember(json, "Id", record.Id);
  // A missing or null profile leaves the optional untouched, so a freshly made record keeps none.
  if (auto it = json.find("ProfileData"); it != json.end() && !it->is_null())
    record.ProfileData = it->get<ProfileData>();
  JsonSerializationUtility::ReadMember(json, "StartTime", record.StartTime);
  JsonSerializationUtility::ReadMember(json, "EndTime", record.EndTime);
  // A new object is made before reading, so the values are not written through a pointer that
  // others may share, and the pointer is never null afterwards.
  record.ScoreRecord = std::make_shared<BotScoreRecordModel>();
  JsonSerializationUtility::ReadMember(json, "ScoreRecord", *record.ScoreRecord);
}

void to_json(nlohmann::ordered_json& json, const BotRecordDataRepo& repo) {
  json = nlohmann::ordered_json::object();
  json["RecordDataModels"] = repo.RecordDataModels;
}

void from_json(const nlohmann::ordered_json& json, BotRecordDataRepo& repo) {
  if (!json.is_object()) throw std::invalid_argument("BotRecordDataRepo must be a JSON object");
  JsonSerializationUtility::ReadMember(json, "RecordDataModels", repo.RecordDataModels);
}

}  // namespace live_ops
