/*
 * Tests WebSocketConnection over real loopback sockets against a peer that runs a fixed script in
 * its own thread. A test picks a script, or a port that stays mute or closed, and connects while
 * the harness drives the client side. It then checks both ends: the client's state, close code and
 * error, and what the server recorded. The server thread writes its records under a mutex and the
 * test reads copies, so a record has to be awaited with RunUntil unless an earlier step already
 * guarantees it.
 */
#include "platform/net/web_socket.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <poll.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/loopback.h"

using namespace platform::net;
using engine::testkit::Harness;
using nettest::Await;

namespace {

// One WebSocket connection served the RFC 6455 way, scripted, from a thread; every read is bounded.
class ScriptedWebSocketServer {
 public:
  enum class Script {
    PingThenEcho,  // accepts, pings "hi", then answers the client's close
    ServerCloses,  // accepts, then closes with 1001 and waits for the client's answer
    Refuses,       // answers 403
    WrongAccept,   // answers 101 with an accept value for another key
  };

  // The thread starts in the body, not in the initializer list, because Serve uses members
  // declared after _thread, such as _mutex and _buffer, which must be constructed first. The
  // listener already listens by then, so a client may connect before the thread reaches accept.
  explicit ScriptedWebSocketServer(Script script) : _script(script) {
    _thread = std::thread([this] { Serve(); });
  }
  // Joins before any member is destroyed, since Serve uses them to its end. Each wait for the
  // client gives up after 3 s, so an absent client delays the join but does not hang it.
  ~ScriptedWebSocketServer() { _thread.join(); }
  int port() const { return _listener.port(); }
  std::string Url(const std::string& target) const {
    return "ws://127.0.0.1:" + std::to_string(port()) + target;
  }

  // A frame as the client sent it: payload is stored already unmasked, and masked keeps whether
  // the mask bit was set.
  struct Frame {
    int opcode;
    bool masked;
    std::string payload;
  };
  std::string request() {
    std::lock_guard lock(_mutex);
    return _request;
  }
  // Returns a copy, because the server thread may append to the list while the test looks at it.
  std::vector<Frame> frames() {
    std::lock_guard lock(_mutex);
    return _frames;
  }
  bool sawEndOfConnection() {
    std::lock_guard lock(_mutex);
    return _sawEnd;
  }

 private:
  // A listener that accepts; reuses the silent server's socket set-up.
  class Listener {
   public:
    Listener() {
      _fd = ::socket(AF_INET, SOCK_STREAM, 0);
      // Zeroed, so sin_port is 0 and the kernel picks a free port at bind; getsockname below reads
      // back which one. Parallel test runs therefore do not collide.
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      ::listen(_fd, 4);
      socklen_t length = sizeof address;
      ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
      _port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(_fd); }
    int fd() const { return _fd; }
    int port() const { return _port; }

   private:
    int _fd;
    int _port;
  };

  // True when poll reports the socket within ms. A closed peer also counts as readable, and the
  // recv that follows then returns 0; a timeout (0) or a poll error (-1) gives false.
  bool WaitReadable(int fd, int ms = 3000) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
  }
  // Reads more bytes into _buffer; false at the end of the connection or after 3 s of silence.
  bool ReadMore(int fd) {
    if (!WaitReadable(fd)) return false;
    char chunk[4096];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    _buffer.append(chunk, static_cast<size_t>(n));
    return true;
  }
  // Takes one frame off the front of _buffer, reading more bytes until it is complete, and records
  // it. Bytes after the frame stay for the next call. Only the 7-bit length form is parsed, so
  // payloads go up to 125 bytes. A masked "hi" has length 2 and header 2 + 4, so it needs 8 bytes.
  bool ReadFrame(int fd, Frame& frame) {
    for (;;) {
      if (_buffer.size() >= 2) {
        size_t length = static_cast<uint8_t>(_buffer[1]) & 0x7F;
        bool masked = static_cast<uint8_t>(_buffer[1]) & 0x80;
        size_t header = 2 + (masked ? 4 : 0);
        if (length < 126 && _buffer.size() >= header + length) {
          frame.opcode = static_cast<uint8_t>(_buffer[0]) & 0x0F;
          frame.masked = masked;
          frame.payload = _buffer.substr(header, length);
          // Byte i is XORed with mask byte i % 4, which sits right after the two header bytes.
          // This must run before the erase below, which removes the mask from the buffer.
          for (size_t i = 0; masked && i < length; ++i) frame.payload[i] ^= _buffer[2 + i % 4];
          _buffer.erase(0, header + length);
          std::lock_guard lock(_mutex);
          _frames.push_back(frame);
          return true;
        }
      }
      if (!ReadMore(fd)) return false;
    }
  }
  static void SendAll(int fd, const std::string& data) { ::send(fd, data.data(), data.size(), MSG_NOSIGNAL); }
  // Builds an unfragmented, unmasked frame, as a server must send: 0x80 marks the last fragment
  // and the length byte leaves the mask bit clear. A ping (9) with "hi" becomes 89 02 68 69. The
  // payload must stay within 125 bytes, as the length is written as a single byte.
  static std::string ServerFrame(int opcode, const std::string& payload) {
    return std::string(1, static_cast<char>(0x80 | opcode)) + static_cast<char>(payload.size()) + payload;
  }
  // Computes the handshake answer: the key plus the protocol's fixed GUID, hashed with SHA-1 and
  // base64-encoded. The 20 digest bytes become 28 characters, and out also has room for the
  // terminating zero that EVP_EncodeBlock writes but does not count.
  static std::string Accept(const std::string& key) {
    std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    unsigned char out[64];
    int n = EVP_EncodeBlock(out, digest, sizeof digest);
    return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n));
  }

  void Serve() {
    if (!WaitReadable(_listener.fd())) return;
    int fd = ::accept(_listener.fd(), nullptr, nullptr);
    while (_buffer.find("\r\n\r\n") == std::string::npos)
      if (!ReadMore(fd)) break;
    size_t end = _buffer.find("\r\n\r\n");
    std::string head = _buffer.substr(0, end);
    // Drops the request head and its blank line but keeps what came after it, since ReadFrame
    // reads from the same buffer. If the client left before finishing the head, everything is
    // dropped.
    _buffer.erase(0, end == std::string::npos ? _buffer.size() : end + 4);
    {
      std::lock_guard lock(_mutex);
      _request = head;
    }
    std::string key;
    // 19 is the length of "Sec-WebSocket-Key: ". When the key is the last header, no line break
    // follows it in head, and the huge count that results makes substr run to the end.
    if (size_t at = head.find("Sec-WebSocket-Key: "); at != std::string::npos)
      key = head.substr(at + 19, head.find("\r\n", at) - at - 19);

    if (_script == Script::Refuses) {
      SendAll(fd, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
    } else {
      std::string accept = Accept(_script == Script::WrongAccept ? key + "x" : key);
      SendAll(fd,
              "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Accept: " +
                  accept + "\r\n\r\n");
      if (_script == Script::PingThenEcho) SendAll(fd, ServerFrame(9, "hi"));
      // A close payload starts with the code in big-endian order: 03 E9 is 3 * 256 + 233 = 1001.
      if (_script == Script::ServerCloses) SendAll(fd, ServerFrame(8, std::string("\x03\xE9", 2)));
      Frame frame;
      // Reads until the client's close frame or until reading fails. A pong is merely recorded and
      // the loop goes on. With PingThenEcho the close is sent back; with ServerCloses the client's
      // close is itself the answer, so nothing more is sent. WrongAccept skips the loop because no
      // frames should follow a failed handshake.
      while (_script != Script::WrongAccept && ReadFrame(fd, frame)) {
        if (frame.opcode == 8) {
          if (_script == Script::PingThenEcho) SendAll(fd, ServerFrame(8, frame.payload));
          break;
        }
      }
    }
    // The client ends the connection once the closing handshake is done.
    char rest[64];
    // True only if the client closes or resets the connection within 3 s; silence or further bytes
    // give false.
    bool ended = WaitReadable(fd) && ::recv(fd, rest, sizeof rest, 0) <= 0;
    {
      std::lock_guard lock(_mutex);
      _sawEnd = ended;
    }
    ::close(fd);
  }

  Script _script;
  Listener _listener;
  std::thread _thread;
  std::mutex _mutex;
  std::string _buffer;
  std::string _request;
  std::vector<Frame> _frames;
  bool _sawEnd = false;
};

// Returns the kind of the HttpError that Connect fails with and puts its text in message. If the
// connection opens, the test is marked failed and Canceled is returned, a kind no caller here
// expects; message is then left untouched.
HttpErrorKind ConnectFailure(Harness& harness, WebSocketConnection& socket, const std::string& url,
                             double timeout, std::string* message) {
  try {
    Await(harness, socket.Connect(url, {}, timeout));
  } catch (const HttpError& e) {
    *message = e.what();
    return e.kind();
  }
  ADD_FAILURE() << "the connection opened";
  return HttpErrorKind::Canceled;
}

// Walks through a whole connection: upgrade, automatic pong, then a close started by the client.
TEST(WebSocketConnection, HandshakesAnswersPingsAndClosesCleanly) {
  Harness harness;
  HttpClient client;
  ScriptedWebSocketServer server(ScriptedWebSocketServer::Script::PingThenEcho);
  WebSocketConnection socket(client);
  Await(harness, socket.Connect(server.Url("/ws?lang=en&token=abc"), {{"X-Extra", "1"}}, 2));
  EXPECT_TRUE(socket.IsOpen());

  std::string request = server.request();
  EXPECT_TRUE(request.starts_with("GET /ws?lang=en&token=abc HTTP/1.1\r\n")) << request;
  for (const char* expected : {"Upgrade: websocket", "Connection: Upgrade", "Sec-WebSocket-Version: 13",
                               "Host: 127.0.0.1:", "X-Extra: 1"})
    EXPECT_NE(request.find(expected), std::string::npos) << expected;

  // The harness has to keep running here so that the client can read the ping and answer it; the
  // frame then appears from the server's thread.
  ASSERT_TRUE(nettest::RunUntil(
      harness, [&] { return !server.frames().empty(); }, 3));
  auto pong = server.frames().front();
  EXPECT_EQ(pong.opcode, 10);
  EXPECT_TRUE(pong.masked);
  EXPECT_EQ(pong.payload, "hi");

  Await(harness, socket.Close(2));
  EXPECT_EQ(socket.state(), WebSocketConnection::State::Closed);
  EXPECT_EQ(socket.closeCodeReceived(), 1000);
  auto frames = server.frames();
  // Exactly the pong and one close frame, so the client does not answer the server's echo with a
  // second close. 03 E8 is 1000, the code the server echoes and closeCodeReceived reports above.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].opcode, 8);
  EXPECT_EQ(frames[1].payload, std::string("\x03\xE8", 2));
  EXPECT_TRUE(nettest::RunUntil(
      harness, [&] { return server.sawEndOfConnection(); }, 3));
}

TEST(WebSocketConnection, AServerCloseIsAnsweredAndEndsTheConnection) {
  Harness harness;
  HttpClient client;
  ScriptedWebSocketServer server(ScriptedWebSocketServer::Script::ServerCloses);
  WebSocketConnection socket(client);
  Await(harness, socket.Connect(server.Url("/ws"), {}, 2));
  ASSERT_TRUE(nettest::RunUntil(
      harness, [&] { return socket.state() == WebSocketConnection::State::Closed; }, 3));
  EXPECT_EQ(socket.closeCodeReceived(), 1001);
  // The server sets this flag after its frame loop has ended, so the frame list read next is
  // final.
  ASSERT_TRUE(nettest::RunUntil(harness, [&] { return server.sawEndOfConnection(); }, 3));
  auto frames = server.frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].opcode, 8);
  EXPECT_EQ(frames[0].payload, std::string("\x03\xE9", 2));
  Await(harness, socket.Close());  // nothing left to close
}

TEST(WebSocketConnection, RefusedOrForgedUpgradesFailAsTransportErrors) {
  struct Case {
    ScriptedWebSocketServer::Script script;
    std::string expected;
  };
  for (const auto& c : {Case{ScriptedWebSocketServer::Script::Refuses, "403"},
                        Case{ScriptedWebSocketServer::Script::WrongAccept, "not a valid upgrade"}}) {
    SCOPED_TRACE(c.expected);
    Harness harness;
    HttpClient client;
    ScriptedWebSocketServer server(c.script);
    WebSocketConnection socket(client);
    std::string message;
    // The URL carries a token on purpose: the error text must name the reason without repeating
    // the query string. In both cases the client must also drop the connection itself, which the
    // server observes at the end.
    EXPECT_EQ(ConnectFailure(harness, socket, server.Url("/ws?token=secret"), 2, &message),
              HttpErrorKind::Transport);
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    EXPECT_EQ(socket.state(), WebSocketConnection::State::Closed);
    EXPECT_TRUE(nettest::RunUntil(
        harness, [&] { return server.sawEndOfConnection(); }, 3));
  }
}

TEST(WebSocketConnection, ASilentServerTimesOutWithinTheLimit) {
  Harness harness;
  HttpClient client;
  nettest::SilentServer silent;
  WebSocketConnection socket(client);
  std::string message;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ConnectFailure(harness, socket, "ws://127.0.0.1:" + std::to_string(silent.port()) + "/ws", 0.3,
                           &message),
            HttpErrorKind::Timeout);
  double elapsed = nettest::SecondsSince(start);
  // Connect was given 0.3 s. The lower bound leaves 10 ms for timer rounding and shows that the
  // failure came from the limit; the upper one leaves room for a slow machine.
  EXPECT_GE(elapsed, 0.29);
  EXPECT_LT(elapsed, 2.0);
  EXPECT_EQ(socket.state(), WebSocketConnection::State::Closed);
}

// Neither a port that nobody listens on nor an http scheme gets its own error kind; both are
// reported as Transport.
TEST(WebSocketConnection, ARefusedConnectionFailsAndNonWebSocketUrlsAreRejected) {
  Harness harness;
  HttpClient client;
  std::string message;
  WebSocketConnection refused(client);
  EXPECT_EQ(ConnectFailure(harness, refused,
                           "ws://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/ws", 2, &message),
            HttpErrorKind::Transport);
  WebSocketConnection wrongScheme(client);
  EXPECT_EQ(ConnectFailure(harness, wrongScheme, "http://127.0.0.1:1/ws", 2, &message),
            HttpErrorKind::Transport);
}

}  // namespace
