/*
 * Implements the client side of a WebSocket over a connect-only curl handle, writing the HTTP
 * upgrade and the frames itself. Connect registers the socket with the HttpClient and waits on
 * _opened; the client's Pump then calls OnConnected once curl has connected, and Advance in each
 * round. Advance sends what is queued in _out, reads into _in, checks the upgrade answer and then
 * parses frames, answering pings and close frames and discarding data. Close queues a close frame
 * and waits on _closed, which Fail and Finish complete after Release has freed the handle.
 */
#include "platform/net/web_socket.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace platform::net {

namespace {

constexpr char kAcceptGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// A server message larger than this ends the connection: nothing the game holds the socket for needs
// more, and it bounds what a misbehaving peer can make us buffer.
constexpr size_t kMaxFrame = 1 << 20;

// The low four bits of a frame's first byte; values from 8 up are control frames.
enum Opcode : uint8_t { kContinuation = 0, kText = 1, kBinary = 2, kClose = 8, kPing = 9, kPong = 10 };

std::string Base64(const unsigned char* data, size_t size) {
  // Three bytes become four characters, the last group padded: 16 bytes give 24 characters and 20
  // give 28. EVP_EncodeBlock also writes a terminating zero, which lands on the string's own
  // terminator.
  std::string out(4 * ((size + 2) / 3), '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(static_cast<size_t>(written));
  return out;
}

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
    throw HttpError(HttpErrorKind::Transport, "no random source for the WebSocket key");
  return bytes;
}

// The answer the server must give to prove it understood the upgrade: the SHA-1 of the key text,
// as sent, followed by the fixed GUID, in base64.
std::string AcceptFor(const std::string& key) {
  std::string text = key + kAcceptGuid;
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return Base64(digest, sizeof digest);
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Looks for one entry of a comma-separated header, so "keep-alive, Upgrade" contains "upgrade".
// Only the header is lowered here; the token has to be passed in lower case.
bool HasToken(const std::string& headerValue, const std::string& token) {
  std::string lower = Lower(headerValue);
  size_t start = 0;
  while (start <= lower.size()) {
    size_t end = lower.find(',', start);
    if (end == std::string::npos) end = lower.size();
    std::string part = lower.substr(start, end - start);
    // For a blank part find_first_not_of gives npos, which erases the whole part; the next line
    // then erases from npos + 1, that is 0, which is harmless on an empty string.
    part.erase(0, part.find_first_not_of(" \t"));
    part.erase(part.find_last_not_of(" \t") + 1);
    if (part == token) return true;
    start = end + 1;
  }
  return false;
}

// The result serves both as curl's connect limit, where 0 would select curl's own default, and as
// the length of _deadline.
long Milliseconds(double seconds) {
  if (!(seconds > 0)) return 1;
  return static_cast<long>(std::min(std::ceil(seconds * 1000), 24.0 * 3600 * 1000));
}

struct ParsedUrl {
  bool secure = false;
  std::string host;  // as written, brackets of an IPv6 literal kept
  std::string port;  // empty: the scheme's default
  std::string target;
};

ParsedUrl Parse(const std::string& url) {
  CURLU* handle = curl_url();
  ParsedUrl parsed;
  // The flag lets the ws schemes through even where the curl library was built without WebSocket
  // support.
  bool ok = curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
  auto part = [&](CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    std::string out;
    if (ok && curl_url_get(handle, which, &value, flags) == CURLUE_OK && value) out = value;
    curl_free(value);
    return out;
  };
  std::string scheme = Lower(part(CURLUPART_SCHEME));
  parsed.host = part(CURLUPART_HOST);
  parsed.port = part(CURLUPART_PORT);
  std::string path = part(CURLUPART_PATH);
  std::string query = part(CURLUPART_QUERY);
  // Freed before the check below, which may throw.
  curl_url_cleanup(handle);
  if (!ok || (scheme != "ws" && scheme != "wss") || parsed.host.empty())
    throw HttpError(HttpErrorKind::Transport, "not a ws:// or wss:// URL");
  parsed.secure = scheme == "wss";
  parsed.target = (path.empty() ? "/" : path) + (query.empty() ? "" : "?" + query);
  return parsed;
}

}  // namespace

WebSocketConnection::WebSocketConnection(HttpClient& client) : _client(&client) {}

WebSocketConnection::~WebSocketConnection() {
  Release();
}

engine::Task<> WebSocketConnection::Connect(std::string url, std::vector<HttpHeader> headers,
                                            double timeoutSeconds) {
  // Release does not set _phase back to None, so a connection that failed or closed stays used up.
  if (_phase != Phase::None) throw std::logic_error("a WebSocket connection connects once");
  if (!_client) throw HttpError(HttpErrorKind::Canceled, "the HTTP client was closed");
  ParsedUrl parsed = Parse(url);
  // curl only has to open the TCP or TLS connection, and the client's handles allow just http and
  // https, so ws maps to http and wss to https.
  std::string origin = std::string(parsed.secure ? "https://" : "http://") + parsed.host +
                       (parsed.port.empty() ? "" : ":" + parsed.port);
  // Error messages use this text, which stops before the query because a token may travel there.
  _description = (parsed.secure ? "wss://" : "ws://") + origin.substr(origin.find("://") + 3) +
                 parsed.target.substr(0, parsed.target.find('?'));
  _hostHeader = parsed.host + (parsed.port.empty() ? "" : ":" + parsed.port);
  _target = parsed.target;
  _headers = std::move(headers);
  _key = Base64(reinterpret_cast<const unsigned char*>(RandomBytes(16).data()), 16);

  _easy = curl_easy_init();
  if (!_easy) throw HttpError(HttpErrorKind::Transport, "cannot start a WebSocket connection");
  _client->ApplyCommonOptions(_easy);
  curl_easy_setopt(_easy, CURLOPT_URL, (origin + "/").c_str());
  // curl stops once connected and sends no request of its own; the bytes then go through
  // curl_easy_send and curl_easy_recv.
  curl_easy_setopt(_easy, CURLOPT_CONNECT_ONLY, 1L);
  curl_easy_setopt(_easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(timeoutSeconds));
  // TLS must not agree on HTTP/2: the upgrade is an HTTP/1.1 request.
  curl_easy_setopt(_easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(_easy, CURLOPT_ERRORBUFFER, _errorBuffer);
  curl_easy_setopt(_easy, CURLOPT_PRIVATE, this);

  // curl's limit above covers connecting alone. This deadline, checked in Advance, also covers the
  // upgrade request and its answer.
  _deadline = Clock::now() + std::chrono::milliseconds(Milliseconds(timeoutSeconds));
  _state = State::Connecting;
  _phase = Phase::Connecting;
  _client->_sockets.push_back(this);
  if (curl_multi_add_handle(_client->_multi, _easy) != CURLM_OK) {
    // Nobody waits on _opened yet, so the error is thrown directly instead of going through Fail.
    Release();
    _state = State::Closed;
    throw HttpError(HttpErrorKind::Transport, "cannot start a WebSocket connection");
  }

  // A flow that stops waiting mid-handshake leaves no half-open connection behind.
  class DropIfAbandoned {
   public:
    explicit DropIfAbandoned(WebSocketConnection& socket) : _socket(socket) {}
    ~DropIfAbandoned() {
      // A finished handshake has left Connecting for Open, a failed one for Closed, so only an
      // abandoned wait is cleaned up here.
      if (_socket._state == State::Connecting) {
        _socket.Release();
        _socket._state = State::Closed;
      }
    }

   private:
    WebSocketConnection& _socket;
  };
  DropIfAbandoned guard(*this);
  _client->EnsurePumping();
  co_await _opened.Task();
}

// While connecting, this makes the waiting Connect fail with Canceled. When open, it starts the
// closing handshake; when closing already, begun by either side, it joins the wait. A connection
// that was never started or is already closed returns at once.
engine::Task<> WebSocketConnection::Close(double timeoutSeconds) {
  if (_state == State::Connecting) {
    Fail(HttpErrorKind::Canceled, "the WebSocket was closed while connecting");
    co_return;
  }
  if (_state == State::Open) {
    QueueFrame(kClose, std::string("\x03\xE8", 2));  // 1000: normal closure
    _closeSent = true;
    _state = State::Closing;
    // Bounds the wait for the server's close frame: Advance finishes the connection when this
    // passes.
    _deadline = Clock::now() + std::chrono::milliseconds(Milliseconds(timeoutSeconds));
    if (_client) _client->EnsurePumping();
  }
  if (_state == State::Closing) co_await _closed.Task();
}

void WebSocketConnection::OnConnected(int curlCode) {
  // Only the report that ends curl's connecting step counts.
  if (_phase != Phase::Connecting) return;
  if (curlCode != CURLE_OK) {
    std::string detail = _errorBuffer[0] ? _errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    Fail(curlCode == CURLE_OPERATION_TIMEDOUT ? HttpErrorKind::Timeout : HttpErrorKind::Transport,
         "WebSocket " + _description + " failed: " + detail);
    return;
  }
  // The request is only queued here; Advance sends it, over several rounds if the connection takes
  // it in pieces.
  _out = "GET " + _target + " HTTP/1.1\r\nHost: " + _hostHeader +
         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + _key +
         "\r\nSec-WebSocket-Version: 13\r\n";
  for (const auto& header : _headers) _out += header.name + ": " + header.value + "\r\n";
  _out += "\r\n";
  _phase = Phase::SendingRequest;
}

// One round of work. Flush, ReadAvailable, CheckHandshake and ParseFrames can each end the
// connection and free _easy, so it is tested again before further use.
void WebSocketConnection::Advance() {
  if (!_easy) return;
  if (_state == State::Connecting || _state == State::Closing) {
    if (Clock::now() >= _deadline) {
      if (_state == State::Connecting)
        Fail(HttpErrorKind::Timeout, "WebSocket " + _description + " failed: the handshake timed out");
      else
        Finish();
      return;
    }
  }
  // Until curl reports the connection there is nothing to send or read, but the deadline above
  // already applies.
  if (_phase == Phase::Connecting) return;
  if (!Flush()) return;
  if (_phase == Phase::SendingRequest) {
    if (!_out.empty()) return;
    _phase = Phase::ReadingHandshake;
  }
  ReadAvailable();
  if (!_easy) return;
  // Not an else: the server may send its first frames right behind the upgrade answer, and they
  // are then parsed in the same round. After a failed check the phase is still ReadingHandshake,
  // so ParseFrames is skipped.
  if (_phase == Phase::ReadingHandshake) CheckHandshake();
  if (_phase == Phase::Frames) ParseFrames();
  // Sends the pongs and close answers ParseFrames has just queued without waiting for the next
  // frame.
  if (_easy) Flush();
  // Both close frames must have passed and ours must be fully sent. A _closeCode of 0 means none
  // has arrived.
  if (_easy && _state == State::Closing && _closeSent && _closeCode != 0 && _out.empty()) Finish();
}

// Returns true when the queue is empty or the connection takes no more for now, the rest staying
// in _out. False means the connection has ended and _easy is gone.
bool WebSocketConnection::Flush() {
  while (!_out.empty()) {
    size_t sent = 0;
    CURLcode code = curl_easy_send(_easy, _out.data(), _out.size(), &sent);
    if (code == CURLE_AGAIN) return true;
    if (code != CURLE_OK) {
      if (_state == State::Connecting)
        Fail(HttpErrorKind::Transport, "WebSocket " + _description + " failed: the connection broke");
      else
        Finish();
      return false;
    }
    _out.erase(0, sent);
  }
  return true;
}

void WebSocketConnection::ReadAvailable() {
  char buffer[16384];
  for (;;) {
    size_t received = 0;
    CURLcode code = curl_easy_recv(_easy, buffer, sizeof buffer, &received);
    if (code == CURLE_AGAIN) return;
    if (code != CURLE_OK || received == 0) {  // an error, or the peer ended the connection
      if (_state == State::Connecting)
        Fail(HttpErrorKind::Transport,
             "WebSocket " + _description + " failed: the server closed the connection");
      else
        Finish();
      return;
    }
    _in.append(buffer, received);
    // The largest accepted frame needs 1,048,576 bytes plus a header of at most 14 (2 + 8 for the
    // length + 4 for the mask), so it still fits under this limit.
    if (_in.size() > kMaxFrame + 16) {
      if (_state == State::Connecting)
        Fail(HttpErrorKind::Transport, "WebSocket " + _description + " failed: the answer is too large");
      else
        Finish();
      return;
    }
  }
}

void WebSocketConnection::CheckHandshake() {
  size_t end = _in.find("\r\n\r\n");
  if (end == std::string::npos) return;
  std::string head = _in.substr(0, end);
  // Bytes behind the blank line are already frames and stay in _in for ParseFrames.
  _in.erase(0, end + 4);

  size_t lineEnd = head.find("\r\n");
  std::string statusLine = head.substr(0, lineEnd);
  int status = 0;
  // The code starts at offset 9: "HTTP/1.1 101 Switching Protocols" gives 101. Another protocol
  // leaves 0 and is refused below.
  if (statusLine.starts_with("HTTP/1.1 ") || statusLine.starts_with("HTTP/1.0 "))
    status = std::atoi(statusLine.c_str() + 9);
  std::string upgrade, connection, accept;
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t next = head.find("\r\n", pos);
    if (next == std::string::npos) next = head.size();
    std::string line = head.substr(pos, next - pos);
    if (size_t colon = line.find(':'); colon != std::string::npos) {
      std::string name = Lower(line.substr(0, colon));
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(" \t"));
      value.erase(value.find_last_not_of(" \t") + 1);
      if (name == "upgrade") upgrade = value;
      if (name == "connection") connection = value;
      if (name == "sec-websocket-accept") accept = value;
    }
    pos = next + 2;
  }
  if (status != 101) {
    Fail(HttpErrorKind::Transport,
         "WebSocket " + _description + " failed: the server answered " + std::to_string(status));
    return;
  }
  // The header words are compared without regard to case, but the accept value exactly, since case
  // matters in base64.
  if (Lower(upgrade) != "websocket" || !HasToken(connection, "upgrade") || accept != AcceptFor(_key)) {
    Fail(HttpErrorKind::Transport, "WebSocket " + _description + " failed: not a valid upgrade answer");
    return;
  }
  // Phase and state change before _opened completes, so that the guard in Connect, which runs when
  // the flow resumes, sees Open and keeps the connection.
  _phase = Phase::Frames;
  _state = State::Open;
  _opened.SetResult();
}

// Takes whole frames off the front of _in and leaves an incomplete one there for a later round.
void WebSocketConnection::ParseFrames() {
  for (;;) {
    if (_in.size() < 2) return;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(_in[i]); };
    uint8_t opcode = byte(0) & 0x0F;
    bool masked = byte(1) & 0x80;
    uint64_t length = byte(1) & 0x7F;
    size_t header = 2;
    // Lengths up to 125 sit in the second byte itself; 126 announces a 2-byte length and 127 an
    // 8-byte one, high byte first. The bytes 0x81 0x7E 0x01 0x00 thus mean a text frame of 256
    // bytes with a 4-byte header.
    if (length == 126) {
      if (_in.size() < 4) return;
      length = (uint64_t{byte(2)} << 8) | byte(3);
      header = 4;
    } else if (length == 127) {
      if (_in.size() < 10) return;
      length = 0;
      for (size_t i = 2; i < 10; ++i) length = (length << 8) | byte(i);
      header = 10;
    }
    // Tested before the length is added to header, so a huge 64-bit value cannot wrap the sum.
    if (length > kMaxFrame) {
      Finish();
      return;
    }
    size_t maskAt = header;
    if (masked) header += 4;
    if (_in.size() < header + length) return;
    std::string payload = _in.substr(header, static_cast<size_t>(length));
    if (masked)
      for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(payload[i] ^ _in[maskAt + i % 4]);
    _in.erase(0, header + static_cast<size_t>(length));

    if (opcode == kPing) {
      // Nothing may follow our own close frame, so pings after it go unanswered.
      if (!_closeSent) QueueFrame(kPong, payload);
    } else if (opcode == kClose) {
      // The bytes 0x03 0xE8 give 3 * 256 + 232 = 1000. The fallback is not zero either, so Advance
      // can tell that a close frame came.
      _closeCode = payload.size() >= 2
                       ? (static_cast<uint8_t>(payload[0]) << 8) | static_cast<uint8_t>(payload[1])
                       : 1005;  // no status given
      if (!_closeSent) {
        // The answer repeats the status code alone, without the reason text; an empty payload
        // stays empty.
        QueueFrame(kClose, payload.substr(0, 2));
        _closeSent = true;
        _deadline = Clock::now() + std::chrono::seconds(1);  // for sending the answer
      }
      _state = State::Closing;
      // Whatever the server sent behind its close frame is ignored.
      return;
    }
    // Text, binary, continuation and pong frames carry nothing this connection is held for.
  }
}

void WebSocketConnection::QueueFrame(uint8_t opcode, const std::string& payload) {
  // Only control frames are sent, whose payload is at most 125 bytes.
  std::string data = payload.substr(0, 125);
  // A client has to mask its frames, each with a fresh random mask.
  std::string mask = RandomBytes(4);
  // 0x80 marks a complete message in the first byte and a masked payload in the second. A close
  // with status 1000 is 0x88, 0x82, four mask bytes and two masked bytes.
  _out += static_cast<char>(0x80 | opcode);
  _out += static_cast<char>(0x80 | data.size());
  _out += mask;
  for (size_t i = 0; i < data.size(); ++i) _out += static_cast<char>(data[i] ^ mask[i % 4]);
}

// Only a Connect still waiting receives the kind and message; on an open connection they are
// dropped. Handle and state are settled before the waiters are completed, so a resumed flow finds
// the connection closed.
void WebSocketConnection::Fail(HttpErrorKind kind, const std::string& message) {
  Release();
  bool wasConnecting = _state == State::Connecting;
  _state = State::Closed;
  if (wasConnecting) _opened.SetException(std::make_exception_ptr(HttpError(kind, message)));
  _closed.SetResult();
}

// Ends a connection whose handshake succeeded. Close returns normally even if the link broke or
// the deadline passed.
void WebSocketConnection::Finish() {
  Release();
  _state = State::Closed;
  _closed.SetResult();
}

// Can run more than once: the handle is freed only while set, and erasing an absent socket does
// nothing. It leaves the multi handle before its cleanup, and a null _client means the client is
// already gone.
void WebSocketConnection::Release() {
  if (_easy) {
    if (_client) curl_multi_remove_handle(_client->_multi, _easy);
    curl_easy_cleanup(_easy);
    _easy = nullptr;
  }
  if (_client) std::erase(_client->_sockets, this);
}

}  // namespace platform::net
