/*
 * Talks to the server's WebSocket endpoint through a plain TCP socket, building requests and
 * frames by hand so that broken ones can be sent too. A test logs in over HTTP, puts the session
 * token in the upgrade request's query, reads the response head, and only then exchanges frames on
 * the same socket. The cases cover the handshake, pings, fragments, the JSON envelopes and the
 * three ways a connection is closed.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "tests/devserver/devserver_fixture.h"
#include "tools/devserver/web_socket.h"

namespace devserver_test {
namespace {

// A bare TCP client, so the test sees the handshake and the frames byte for byte.
class RawSocket {
 public:
  // A failed connection is only recorded, for the caller to check.
  explicit RawSocket(int port) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Limits each receive to five seconds, so a silent server fails the test instead of hanging
    // it.
    timeval timeout{5, 0};
    ::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawSocket() { ::close(_fd); }
  // The destructor closes the descriptor, so a copy would close it a second time.
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  bool connected() const { return _connected; }
  // A fatal assertion needs a void function and leaves only this helper, so the calling test
  // carries on after a failure. MSG_NOSIGNAL turns a write to a closed connection into an error
  // return, where SIGPIPE would end the whole test program.
  void Send(std::string_view data) {
    ASSERT_EQ(::send(_fd, data.data(), data.size(), MSG_NOSIGNAL), ssize_t(data.size()));
  }

  // Reads byte by byte to stop exactly after the blank line, because frames may follow at once and
  // must be left for ReadFrame. On a timeout, a hang-up or 8192 bytes it returns what it has.
  std::string ReadHead() {
    std::string head;
    char c;
    while (head.size() < 8192 && ::recv(_fd, &c, 1, 0) == 1) {
      head += c;
      if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) break;
    }
    return head;
  }

  // Clearing fin sends a fragment, and clearing masked breaks the client's side of the protocol on
  // purpose. Payloads must stay below 65536 bytes, as the 64-bit length form is not written.
  void SendFrame(uint8_t opcode, std::string_view payload, bool fin = true, bool masked = true) {
    std::string frame;
    frame += char((fin ? 0x80 : 0) | opcode);
    const char mask[4] = {0x11, 0x22, 0x33, 0x44};
    char length = char(payload.size() < 126 ? payload.size() : 126);
    frame += char((masked ? 0x80 : 0) | length);
    // Lengths from 126 up go into two more bytes, high byte first: 300 is sent as 126, 0x01, 0x2C.
    if (length == 126) {
      frame += char(payload.size() >> 8);
      frame += char(payload.size() & 0xFF);
    }
    if (masked) frame.append(mask, 4);
    // Each byte is XORed with the mask byte at its index modulo 4, so byte 5 uses 0x22. The server
    // undoes it with the same operation.
    for (size_t i = 0; i < payload.size(); ++i) frame += masked ? char(payload[i] ^ mask[i % 4]) : payload[i];
    Send(frame);
  }

  struct Frame {
    bool ok = false;
    uint8_t opcode = 0;
    std::string payload;
  };
  // Any short read, timeout or hang-up leaves ok false. It expects what a server sends: unmasked
  // frames, here with payloads below 65536 bytes.
  Frame ReadFrame() {
    Frame frame;
    unsigned char header[2];
    if (!ReadExactly(header, 2)) return frame;
    frame.opcode = header[0] & 0x0F;
    size_t length = header[1] & 0x7F;
    if (length == 126) {
      unsigned char extended[2];
      if (!ReadExactly(extended, 2)) return frame;
      length = size_t(extended[0]) << 8 | extended[1];
    }
    frame.payload.resize(length);
    frame.ok = ReadExactly(frame.payload.data(), length);
    return frame;
  }

 private:
  // One receive may deliver only part of what was asked for, hence the loop. Zero means that the
  // peer closed, a negative count an error or timeout. A size of 0 succeeds at once, so empty
  // payloads work.
  bool ReadExactly(void* buffer, size_t size) {
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
      ssize_t n = ::recv(_fd, out, size, 0);
      if (n <= 0) return false;
      out += n;
      size -= size_t(n);
    }
    return true;
  }

  int _fd;
  bool _connected = false;
};

// The sample pair from RFC 6455: a server given this key has to answer with exactly this accept
// value.
constexpr const char* kRfcKey = "dGhlIHNhbXBsZSBub25jZQ==";
constexpr const char* kRfcAccept = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";

// Connection lists two values, so the server has to look for "Upgrade" within the list. Each extra
// header must bring its own line ending, since the closing blank line follows directly.
std::string Upgrade(const std::string& target, const std::string& extraHeaders = "") {
  return "GET " + target +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n"
         "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: " +
         kRfcKey + "\r\n" + extraHeaders + "\r\n";
}

class WebSocketTest : public DevServerTest {
 protected:
  // A socket past a successful handshake.
  std::unique_ptr<RawSocket> Connect(const Session& session) {
    auto socket = std::make_unique<RawSocket>(port);
    EXPECT_TRUE(socket->connected());
    socket->Send(Upgrade("/ws?lang=en&status=false&token=" + session.token + "&format=json"));
    std::string head = socket->ReadHead();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(head.rfind("HTTP/1.1 101 ", 0), 0u) << head;
    return socket;
  }
};

TEST(WebSocketAccept, MatchesTheRfcExample) {
  EXPECT_EQ(devserver::WebSocketAccept(kRfcKey), kRfcAccept);
}

TEST_F(WebSocketTest, TheHandshakeAcceptsTheKeyOfASessionHolder) {
  auto session = Login("device-0000000001");
  RawSocket socket(port);
  socket.Send(Upgrade("/ws?token=" + session.token));
  std::string head = socket.ReadHead();
  EXPECT_EQ(head.rfind("HTTP/1.1 101 Switching Protocols\r\n", 0), 0u) << head;
  EXPECT_NE(head.find(std::string("Sec-WebSocket-Accept: ") + kRfcAccept + "\r\n"), std::string::npos)
      << head;
  EXPECT_NE(head.find("Upgrade: websocket\r\n"), std::string::npos);

  // Plain HTTP keeps working on the same port meanwhile.
  EXPECT_EQ(Client().Get("/healthcheck")->status, 200);
}

TEST_F(WebSocketTest, HandshakesWithoutASessionOrTheProtocolAreRefused) {
  auto session = Login("device-0000000001");
  struct Case {
    const char* name;
    std::string request;
    const char* status;
  };
  // Problems with the token give 401. The last three rows carry a valid token, so their 400 can
  // only come from the upgrade request itself.
  const Case cases[] = {
      {"no token", Upgrade("/ws?format=json"), "401"},
      {"forged token", Upgrade("/ws?token=a.b.c"), "401"},
      {"refresh token", Upgrade("/ws?token=" + session.refreshToken), "401"},
      {"not an upgrade", "GET /ws?token=" + session.token + " HTTP/1.1\r\nHost: x\r\n\r\n", "400"},
      {"old protocol version",
       "GET /ws?token=" + session.token +
           " HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 8\r\n"
           "Sec-WebSocket-Key: " +
           kRfcKey + "\r\n\r\n",
       "400"},
      {"short key",
       "GET /ws?token=" + session.token +
           " HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: c2hvcnQ=\r\n\r\n",
       "400"},
  };
  for (const auto& c : cases) {
    RawSocket socket(port);
    socket.Send(c.request);
    // "HTTP/1.1 " is nine characters long, so the status code is the three that follow.
    EXPECT_EQ(socket.ReadHead().substr(9, 3), c.status) << c.name;
  }
}

TEST_F(WebSocketTest, PingsAreAnsweredAndACloseIsEchoed) {
  auto socket = Connect(Login("device-0000000001"));
  socket->SendFrame(0x9, "are you there");
  auto pong = socket->ReadFrame();
  ASSERT_TRUE(pong.ok);
  EXPECT_EQ(pong.opcode, 0xA);
  EXPECT_EQ(pong.payload, "are you there");

  // Nakama's own heartbeat is an envelope; this one arrives in two fragments.
  socket->SendFrame(0x1, R"({"cid":"7",)", false);
  // Opcode 0 continues the message begun above, and fin marks its end. Joined, the two parts read
  // {"cid":"7","ping":{}}, and the answer has to carry the same cid.
  socket->SendFrame(0x0, R"("ping":{}})");
  auto envelope = socket->ReadFrame();
  ASSERT_TRUE(envelope.ok);
  EXPECT_EQ(envelope.opcode, 0x1);
  EXPECT_EQ(json::parse(envelope.payload), (json{{"cid", "7"}, {"pong", json::object()}}));

  // An envelope that the server does not support is answered with an error under its cid, and the
  // connection stays open for the close below.
  socket->SendFrame(0x1, json{{"cid", "8"}, {"match_create", json::object()}}.dump());
  auto unsupported = json::parse(socket->ReadFrame().payload);
  EXPECT_EQ(unsupported["cid"], "8");
  EXPECT_TRUE(unsupported.contains("error"));

  // A close payload starts with a status code, high byte first: 0x03E8 is 1000, a normal closure.
  socket->SendFrame(0x8, std::string{char(0x03), char(0xE8)});
  auto close = socket->ReadFrame();
  ASSERT_TRUE(close.ok);
  EXPECT_EQ(close.opcode, 0x8);
  EXPECT_EQ(close.payload, (std::string{char(0x03), char(0xE8)}));
  EXPECT_FALSE(socket->ReadFrame().ok) << "the server hangs up after the close";
}

TEST_F(WebSocketTest, UnmaskedClientFramesEndTheConnectionAsAProtocolError) {
  auto socket = Connect(Login("device-0000000001"));
  socket->SendFrame(0x9, "x", true, false);
  auto close = socket->ReadFrame();
  ASSERT_TRUE(close.ok);
  EXPECT_EQ(close.opcode, 0x8);
  // 1002, the code for a protocol error, is 0x03EA and so arrives as the bytes 0x03 and 0xEA.
  EXPECT_EQ(close.payload, (std::string{char(1002 >> 8), char(1002 & 0xFF)}));
}

TEST_F(WebSocketTest, StoppingTheServerClosesOpenSockets) {
  auto socket = Connect(Login("device-0000000001"));
  // The close frame waits in the client's receive buffer, so it can still be read after the server
  // has stopped. Its code, 1001, means that the endpoint is going away.
  server->Stop();
  auto close = socket->ReadFrame();
  ASSERT_TRUE(close.ok);
  EXPECT_EQ(close.opcode, 0x8);
  EXPECT_EQ(close.payload, (std::string{char(1001 >> 8), char(1001 & 0xFF)}));
}

}  // namespace
}  // namespace devserver_test
