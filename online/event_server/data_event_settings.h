#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace online::event_server {

// Where the event server is and how hard to try, beside what the configuration assets say. A value that
// is set here wins over the asset's; the host and port apply to the login and both record endpoints,
// whose paths always come from the assets. The password is never logged.
struct DataEventSettings {
  std::optional<std::string> url;
  std::optional<int> port;
  std::optional<std::string> projName;
  std::optional<std::string> authToken;
  // A PEM file of CA certificates trusted beside the system's store (a test server's own CA).
  std::string extraCaFile;

  // The time limit of each request.
  double requestTimeoutSeconds = 10;
  // Records waiting for a token; when full, the oldest gives way to the newest.
  size_t maxQueuedRecords = 100;
  // Logins tried in one go before the waiting records are left for the next record to pick up; the
  // pause after a failed login doubles from the first to the largest and starts over after a success.
  int loginAttempts = 4;
  float firstRetrySeconds = 2;
  float maxRetrySeconds = 300;

  // The UTC clock that token expiries are compared with; empty: the system clock. Tests move it.
  std::function<std::chrono::system_clock::time_point()> clock;

  // KASHI_EVENT_SERVER_HOST, _PORT, _PROJECT, _PASSWORD and _CA_FILE; what is unset keeps the default.
  static DataEventSettings FromEnvironment();
};

}  // namespace online::event_server
