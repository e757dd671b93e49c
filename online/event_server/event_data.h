#pragma once
#include <string>

namespace online::event_server {

// One record for the event server.
struct EventData {
  std::string EventId;
  std::string UserId;
  std::string Data;
};

// {"EventId": …, "UserId": …, "Data": …} in that order, escaped as JSON requires; bytes that are not
// UTF-8 become U+FFFD rather than making the body unwritable.
std::string ToJson(const EventData& eventData);

}  // namespace online::event_server
