#pragma once
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/utils/json_serialization_utility.h"

// The requests and answers of the procedures that steer the cloud-save recovery. Members keep their
// field names on the wire.
namespace online {

struct ShouldFetchDataInput {
  std::string playerId;
};
KASHI_JSON_RECORD(ShouldFetchDataInput, playerId)

// The server's per-player flag: this player's device must download its cloud copy again.
struct NakamaGameDataModel {
  bool shouldFetchData = false;
};
KASHI_JSON_RECORD(NakamaGameDataModel, shouldFetchData)

struct ShouldFetchDataResponse {
  int status = 0;
  std::string message;
  // None when the answer carries no model.
  std::optional<NakamaGameDataModel> gameDataModel;
};
template <class BasicJsonType>
void to_json(BasicJsonType& json, const ShouldFetchDataResponse& response) {
  json = BasicJsonType::object();
  json["status"] = response.status;
  json["message"] = response.message;
  json["gameDataModel"] = response.gameDataModel ? BasicJsonType(*response.gameDataModel) : BasicJsonType();
}
template <class BasicJsonType>
void from_json(const BasicJsonType& json, ShouldFetchDataResponse& response) {
  if (!json.is_object()) throw std::invalid_argument("a JSON object was expected for ShouldFetchDataResponse");
  foundation::JsonSerializationUtility::ReadMember(json, "status", response.status);
  foundation::JsonSerializationUtility::ReadMember(json, "message", response.message);
  auto model = json.find("gameDataModel");
  if (model != json.end() && !model->is_null()) response.gameDataModel = model->template get<NakamaGameDataModel>();
}

struct WriteGameDataInput {
  std::string playerId;
  // The JSON text of a NakamaGameDataModel, sent as a string.
  std::string data;
};
KASHI_JSON_RECORD(WriteGameDataInput, playerId, data)

struct WriteGameDataResponse {
  int status = 0;
};
KASHI_JSON_RECORD(WriteGameDataResponse, status)

}  // namespace online
