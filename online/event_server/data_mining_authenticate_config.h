#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "online/event_server/json_members.h"
#include "online/event_server/server_connection_model.h"

namespace online::event_server {

// The login endpoint and the project's credentials ("DataMiningAuthenticateConfig"). The password is a
// setting that is never logged.
struct DataMiningAuthenticateConfig {
  ServerConnectionModel serverConnectionModel;
  std::string projName;
  std::string authToken;
};

inline void to_json(nlohmann::json& json, const DataMiningAuthenticateConfig& config) {
  json = {{"serverConnectionModel", config.serverConnectionModel},
          {"projName", config.projName},
          {"authToken", config.authToken}};
}
inline void from_json(const nlohmann::json& json, DataMiningAuthenticateConfig& config) {
  ReadMember(json, "serverConnectionModel", config.serverConnectionModel);
  ReadMember(json, "projName", config.projName);
  ReadMember(json, "authToken", config.authToken);
}

}  // namespace online::event_server
