#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tools/devserver/socket_stream.h"
#include "tools/devserver/test_controls.h"

namespace devserver {

// The Sec-WebSocket-Accept value for a client's Sec-WebSocket-Key (RFC 6455, 4.2.2).
std::string WebSocketAccept(std::string_view key);

// Nakama's realtime socket at GET /ws, reduced to what a client needs to connect and stay connected: the
// session-token check, the RFC 6455 handshake, answers to pings (WebSocket pings and Nakama's ping
// envelopes) and an orderly close. Other envelopes are answered with an error envelope.
class WebSocketEndpoint {
 public:
  // Returns the user id of a valid session token.
  using Authenticate = std::function<std::optional<std::string>(std::string_view token)>;
  using Record = std::function<void(RequestLogEntry)>;

  WebSocketEndpoint(Authenticate authenticate, TestControls& controls, Record record)
      : _authenticate(std::move(authenticate)), _controls(controls), _record(std::move(record)) {}

  // Serves one connection whose request line starts with "GET /ws", until the client closes it or
  // `stopping` turns true.
  void Serve(SocketStream& stream, const std::function<bool()>& stopping);

 private:
  void Converse(SocketStream& stream, const std::function<bool()>& stopping);

  Authenticate _authenticate;
  TestControls& _controls;
  Record _record;
};

}  // namespace devserver
