/*
 * Turns an event record into its request body, using an ordered JSON object because the default
 * kind sorts keys by name.
 */
#include "online/event_server/event_data.h"

#include <nlohmann/json.hpp>

namespace online::event_server {

std::string ToJson(const EventData& eventData) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["EventId"] = eventData.EventId;
  body["UserId"] = eventData.UserId;
  body["Data"] = eventData.Data;
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace online::event_server
