#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/devserver/dev_server_config.h"
#include "tools/devserver/test_controls.h"

namespace devserver {

// A Nakama REST v2 stand-in with the game's own procedures, on 127.0.0.1 only. Tests run it in-process;
// kashi-devserver runs it from the command line.
class DevServer {
 public:
  explicit DevServer(DevServerConfig config = {});
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Binds 127.0.0.1:port (0 picks a free port), serves on threads of its own and returns the port.
  int Start(int port = 0);
  // Ends every connection, WebSockets included, and waits for the serving threads.
  void Stop();
  int Port() const;
  const DevServerConfig& Config() const;

  // Test controls, also reachable over HTTP under /devserver/ when an admin key is set.
  void AddFault(RouteFault fault);
  void ClearFaults();
  std::vector<RequestLogEntry> Requests() const;
  void ClearRequests();
  void AdvanceClock(std::chrono::seconds by);
  void SetShouldFetchData(const std::string& userId, bool value);
  // The live one-time code last sent to `phone` (as the server normalises it), as the SMS would carry it.
  std::optional<std::string> PendingOneTimeCode(const std::string& phone) const;
  bool HasAccount(const std::string& userId) const;
  // The seasonal event's results from its board's best records, and its state's results on; how many
  // are listed.
  int PublishYaldaResults();
  // Writes an object owned by no account (remote configuration, gift codes), publicly readable by default.
  void WriteSystemObject(const std::string& collection, const std::string& key, const std::string& valueJson,
                         int permissionRead = 2, int permissionWrite = 0);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace devserver
