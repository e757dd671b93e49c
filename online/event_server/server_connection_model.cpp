/*
 * Builds the address of an event server endpoint and converts the endpoint's record to and from
 * JSON under the same three member names, so what to_json writes can be read back by from_json.
 */
#include "online/event_server/server_connection_model.h"

#include "online/event_server/json_members.h"

namespace online::event_server {

std::string EndpointAddress(const ServerConnectionModel& model) {
  return "https://" + model.url + ":" + std::to_string(model.port) + model.apiRoute;
}

void to_json(nlohmann::json& json, const ServerConnectionModel& model) {
  json = {{"url", model.url}, {"port", model.port}, {"apiRoute", model.apiRoute}};
}

void from_json(const nlohmann::json& json, ServerConnectionModel& model) {
  ReadMember(json, "url", model.url);
  ReadMember(json, "port", model.port);
  ReadMember(json, "apiRoute", model.apiRoute);
}

}  // namespace online::event_server
