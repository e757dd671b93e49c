#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/completion_source.h"
#include "platform/engine/task.h"
#include "platform/net/http_client.h"

namespace platform::net {

// A client WebSocket (RFC 6455) held open until closed: curl makes the connection (TCP, or TLS with
// the client's verification) in connect-only mode, and the upgrade handshake and frames are done here
// over that connection, pumped with the client's HTTP exchanges. It answers pings and close frames and
// discards every other message: the game only needs the connection to exist.
class WebSocketConnection {
 public:
  enum class State { Connecting, Open, Closing, Closed };

  explicit WebSocketConnection(HttpClient& client);
  // Drops the connection without a closing handshake.
  ~WebSocketConnection();
  WebSocketConnection(const WebSocketConnection&) = delete;
  WebSocketConnection& operator=(const WebSocketConnection&) = delete;

  // Connects to a ws:// or wss:// URL and completes once the server has accepted the upgrade. Fails
  // with HttpError: Timeout when `timeoutSeconds` pass first, Transport for a failed connection or a
  // refused upgrade (the server's status is in the message; the URL's query never is). Once per
  // connection object.
  engine::Task<> Connect(std::string url, std::vector<HttpHeader> headers, double timeoutSeconds);
  // Sends a close frame and completes when the server has answered it, the connection has ended, or
  // `timeoutSeconds` have passed; the connection is released in every case.
  engine::Task<> Close(double timeoutSeconds = 1.0);

  State state() const { return _state; }
  bool IsOpen() const { return _state == State::Open; }
  // The close code the server sent, 0 while it sent none.
  int closeCodeReceived() const { return _closeCode; }

 private:
  friend class HttpClient;
  enum class Phase { None, Connecting, SendingRequest, ReadingHandshake, Frames };
  using Clock = std::chrono::steady_clock;

  // Called by the client's pump.
  void Advance();
  void OnConnected(int curlCode);
  void Fail(HttpErrorKind kind, const std::string& message);
  // Sends what is queued; false when the connection broke.
  bool Flush();
  void ReadAvailable();
  void CheckHandshake();
  void ParseFrames();
  void QueueFrame(uint8_t opcode, const std::string& payload);
  void Finish();
  void Release();

  HttpClient* _client;
  void* _easy = nullptr;
  State _state = State::Closed;
  Phase _phase = Phase::None;
  std::string _hostHeader;
  std::string _target;
  std::string _key;
  std::vector<HttpHeader> _headers;
  std::string _out;
  std::string _in;
  std::string _description;  // scheme, host, port and path: never the query, which holds the token
  char _errorBuffer[256] = {};
  Clock::time_point _deadline;
  bool _closeSent = false;
  int _closeCode = 0;
  engine::CompletionSource<> _opened;
  engine::CompletionSource<> _closed;
};

}  // namespace platform::net
