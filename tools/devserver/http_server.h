#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>

#include "tools/devserver/socket_stream.h"

namespace devserver {

// httplib's server, taught to hand connections that open with "GET /ws" to a WebSocket handler: httplib
// itself cannot keep a connection after an upgrade. Everything else goes through httplib's own request
// processing on the same port.
class HttpServer : public httplib::Server {
 public:
  using UpgradeHandler = std::function<void(SocketStream& stream, const std::function<bool()>& stopping)>;

  explicit HttpServer(UpgradeHandler onWebSocket) : _onWebSocket(std::move(onWebSocket)) {}

  // Asks connection threads to finish; httplib's stop() then closes the listening socket.
  void BeginStop() { _stopping = true; }
  bool Stopping() const { return _stopping || svr_sock_ == INVALID_SOCKET; }

 private:
  bool process_and_close_socket(socket_t sock) override;

  UpgradeHandler _onWebSocket;
  std::atomic<bool> _stopping{false};
};

}  // namespace devserver
