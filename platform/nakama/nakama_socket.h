#pragma once
#include <memory>
#include <string>

#include "platform/engine/task.h"
#include "platform/nakama/session.h"
#include "platform/net/http_client.h"
#include "platform/net/web_socket.h"

namespace platform::nakama {

// The server's realtime socket (GET /ws, upgraded to a WebSocket), held open until closed. The game
// sends nothing over it; keeping it open is what shows the server the device is connected.
class NakamaSocket {
 public:
  // `baseUrl` is the client's "http(s)://host:port".
  NakamaSocket(std::string baseUrl, std::shared_ptr<net::HttpClient> http);
  NakamaSocket(const NakamaSocket&) = delete;
  NakamaSocket& operator=(const NakamaSocket&) = delete;

  // Fails with NakamaError: Timeout after `connectTimeoutSeconds`, Transport otherwise (a refused
  // upgrade included, its status in the message). Once per socket.
  engine::Task<> ConnectAsync(std::shared_ptr<Session> session, bool appearOnline,
                              double connectTimeoutSeconds, std::string langTag);
  engine::Task<> CloseAsync();
  bool IsConnected() const { return _connection && _connection->IsOpen(); }

 private:
  std::string _baseUrl;
  std::shared_ptr<net::HttpClient> _http;
  std::unique_ptr<net::WebSocketConnection> _connection;
};

}  // namespace platform::nakama
