/*
 * Builds the event client's settings from environment variables, leaving each default in place
 * where a variable gives no usable value.
 */
#include "online/event_server/data_event_settings.h"

#include <cstdlib>
#include <string>

#include "platform/engine/log.h"

namespace online::event_server {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to empty text counts as unset.
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

}  // namespace

DataEventSettings DataEventSettings::FromEnvironment() {
  DataEventSettings settings;
  settings.url = Variable("KASHI_EVENT_SERVER_HOST");
  if (auto port = Variable("KASHI_EVENT_SERVER_PORT")) {
    try {
      size_t used = 0;
      int value = std::stoi(*port, &used);
      // The whole text must be the number: for "80a" stoi stops after 2 of 3 characters, so the
      // value is refused. Text stoi cannot read throws into the same handler.
      if (used == port->size() && value > 0 && value <= 65535)
        settings.port = value;
      else
        throw std::out_of_range("port");
    } catch (const std::exception&) {
      engine::Debug::LogWarning("KASHI_EVENT_SERVER_PORT is not a port number; the configured port is used");
    }
  }
  settings.projName = Variable("KASHI_EVENT_SERVER_PROJECT");
  settings.authToken = Variable("KASHI_EVENT_SERVER_PASSWORD");
  settings.extraCaFile = Variable("KASHI_EVENT_SERVER_CA_FILE").value_or("");
  return settings;
}

}  // namespace online::event_server
