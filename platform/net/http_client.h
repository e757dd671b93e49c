#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/task.h"
#include "platform/net/http_types.h"

namespace platform::net {

class WebSocketConnection;

// HTTP exchanges over libcurl's multi interface, with no thread of its own: while any exchange or
// WebSocket is open, a task spawned on the current world pumps curl once per frame (in the scheduler's
// pass after Update), so replies resume their flows on the main thread. When nothing is open the pump
// task ends and the client costs nothing per frame.
//
// TLS is always verified (peer and host name) against the system's trust store, plus the settings'
// extra CA file when one is given.
class HttpClient {
 public:
  explicit HttpClient(HttpSettings settings = {});
  // Open exchanges end with HttpErrorKind::Canceled; open WebSockets are dropped.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts when awaited. Completes with the answer, whatever its status, or fails with HttpError.
  // A flow that stops waiting (its task destroyed, a race it lost) aborts the exchange.
  engine::Task<HttpResponse> Send(HttpRequest request);

  const HttpSettings& settings() const { return _settings; }
  // Exchanges under way, WebSocket connections not counted.
  size_t ActiveCount() const { return _transfers.size(); }

 private:
  friend class WebSocketConnection;
  struct Transfer;

  // One round of curl's work: sends and reads what the sockets allow, then completes what ended.
  void Pump();
  void EnsurePumping();
  bool HasWork() const;
  engine::Task<> PumpLoop();
  void Drop(Transfer& transfer);
  // The TLS and safety options every handle of this client carries.
  void ApplyCommonOptions(void* easy) const;

  HttpSettings _settings;
  void* _multi = nullptr;
  std::vector<std::shared_ptr<Transfer>> _transfers;
  std::vector<WebSocketConnection*> _sockets;
  engine::TaskHandle _pump;
};

}  // namespace platform::net
