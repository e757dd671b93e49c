#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/devserver/test_controls.h"

namespace devserver {

// The maker's event server, stood in for over HTTPS on 127.0.0.1: a login that trades the project's
// credentials for a bearer token, and two record routes, one whose records replace the earlier one of
// the same event and user, one that keeps them all.
struct EventServerConfig {
  // The same credentials as the game's built-in configuration, so a default game logs in; never logged.
  std::string projName = "kashi-desktop";
  std::string password = "kashi-desktop-dev-password";
  std::string loginRoute = "/api/auth/login";
  std::string replacingRoute = "/api/events";
  std::string repeatingRoute = "/api/events/unlimited";
  std::chrono::seconds tokenLifetime{3600};
  // The PEM certificate chain and key to present; empty: a throw-away identity made at start, whose CA
  // is CaPem().
  std::string certPem;
  std::string keyPem;
  // One line per request on stderr, without headers or bodies.
  bool verbose = false;
};

struct EventRecord {
  bool repeating = false;
  std::string eventId;
  std::string userId;
  std::string data;
  // Which successful login issued the token the record came with, counting from 1.
  int login = 0;
};

class EventServer {
 public:
  explicit EventServer(EventServerConfig config = {});
  ~EventServer();
  EventServer(const EventServer&) = delete;
  EventServer& operator=(const EventServer&) = delete;

  // Binds 127.0.0.1:port (0 picks a free port), serves on threads of its own and returns the port.
  int Start(int port = 0);
  void Stop();
  int Port() const;
  // The CA of the identity the server made for itself; empty when the config gave one.
  const std::string& CaPem() const;

  // Test controls. Faults and the request log work as the game server's do (routes "POST /api/…").
  void AddFault(RouteFault fault);
  void ClearFaults();
  std::vector<RequestLogEntry> Requests() const;
  void ClearRequests();
  // Every record taken, in arrival order.
  std::vector<EventRecord> Received() const;
  // What the server keeps: the latest replacing record per event and user, and every repeating one.
  std::vector<EventRecord> Kept() const;
  int Logins() const;
  // Later login answers carry this text as their expiry; none: the real expiry, in RFC 3339 UTC.
  void SetExpiryText(std::optional<std::string> text);
  void AdvanceClock(std::chrono::seconds by);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace devserver
