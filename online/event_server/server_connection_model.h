#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace online::event_server {

// One endpoint of the event server, as the configuration assets hold it.
struct ServerConnectionModel {
  std::string url;  // the host name, without a scheme
  int port = 0;
  std::string apiRoute;  // begins with "/"
};

// "https://" + url + ":" + port + apiRoute: the event server is only ever spoken to over TLS.
std::string EndpointAddress(const ServerConnectionModel& model);

void to_json(nlohmann::json& json, const ServerConnectionModel& model);
// Absent members keep their defaults; a member of the wrong type is an error.
void from_json(const nlohmann::json& json, ServerConnectionModel& model);

}  // namespace online::event_server
