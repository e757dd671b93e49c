#pragma once
#include <nlohmann/json.hpp>

#include "online/event_server/json_members.h"
#include "online/event_server/server_connection_model.h"

namespace online::event_server {

// A record endpoint: "EventDataDataMiningConfig" holds the replacing one,
// "EventDataUnlimitedDataMiningConfig" the repeating one.
struct DataMiningConfig {
  ServerConnectionModel serverConnectionModel;
};

inline void to_json(nlohmann::json& json, const DataMiningConfig& config) {
  json = {{"serverConnectionModel", config.serverConnectionModel}};
}
inline void from_json(const nlohmann::json& json, DataMiningConfig& config) {
  ReadMember(json, "serverConnectionModel", config.serverConnectionModel);
}

}  // namespace online::event_server
