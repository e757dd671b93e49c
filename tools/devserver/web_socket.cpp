/*
 * Speaks the server side of WebSocket over a raw stream, one connection per call. Serve reads the
 * HTTP head, applies any scripted fault, checks the session token and then the handshake headers.
 * It either refuses with an ordinary HTTP answer or switches protocols and hands the stream to
 * Converse. Converse reads frames, joins fragments into messages and passes text to Answer until
 * the client closes, breaks the protocol or the server stops. Connection state is kept in local
 * variables; the endpoint itself holds just the callbacks and the shared test controls.
 */
#include "tools/devserver/web_socket.h"

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>

#include "tools/devserver/api_error.h"
#include "tools/devserver/crypto.h"

namespace devserver {
namespace {

constexpr size_t kMaxHeadBytes = 8192;
// Limits a single frame as well as the sum of a message's fragments.
constexpr uint64_t kMaxMessageBytes = 1 << 20;
// How long an idle connection waits before it looks again whether the server is stopping.
constexpr int kIdleSliceMs = 1000;

// Bit 0x8 tells control frames from data frames; Converse relies on it.
enum Opcode : uint8_t {
  kContinuation = 0x0,
  kText = 0x1,
  kBinary = 0x2,
  kClose = 0x8,
  kPing = 0x9,
  kPong = 0xA
};
enum CloseCode : uint16_t { kGoingAway = 1001, kProtocolError = 1002, kTooBig = 1009 };

// HTTP header names ignore case, so "upgrade" and "Upgrade" are one key, and a repeated header
// keeps its last value.
struct CaseInsensitive {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
  }
};

std::string Lower(std::string text) {
  // The cast is needed because tolower is undefined for negative char values.
  for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return std::string(text);
}

// Whether a comma-separated header value lists `token` (case-insensitive), as Connection: keep-alive, Upgrade
// does.
bool HasToken(const std::string& value, const std::string& token) {
  // The token must be given in lower case, as only the list is lowered. In "keep-alive, Upgrade"
  // the comma is at 10, so the second piece starts at 11 and trims to "upgrade". Without a further
  // comma the length is huge and substr takes the rest.
  size_t start = 0;
  while (start <= value.size()) {
    size_t comma = value.find(',', start);
    if (Lower(Trim(std::string_view(value).substr(start, comma - start))) == token) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

// Reads one byte at a time so that nothing after the blank line is consumed; the client's first
// frame must stay in the stream for Converse. Fails if the stream ends or the size limit is
// reached first.
bool ReadHead(SocketStream& stream, std::string* head) {
  char c;
  while (head->size() < kMaxHeadBytes) {
    if (stream.read(&c, 1) != 1) return false;
    *head += c;
    if (head->size() >= 4 && head->compare(head->size() - 4, 4, "\r\n\r\n") == 0) return true;
  }
  return false;
}

void SendPlain(SocketStream& stream, int status, const char* reason, const std::string& contentType,
               const std::string& body) {
  stream.WriteAll("HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + contentType +
                  "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                  body);
}

bool SendFrame(SocketStream& stream, uint8_t opcode, std::string_view payload) {
  std::string frame;
  // 0x80 marks a final frame, as replies are never fragmented. The mask bit stays clear because
  // servers must not mask.
  frame += char(0x80 | opcode);
  if (payload.size() < 126) {
    frame += char(payload.size());
  } else if (payload.size() <= 0xFFFF) {
    // 126 announces a 16-bit length, high byte first: 300 bytes are sent as 126, 1, 44.
    frame += char(126);
    frame += char(payload.size() >> 8);
    frame += char(payload.size() & 0xFF);
  } else {
    frame += char(127);
    for (int shift = 56; shift >= 0; shift -= 8) frame += char((uint64_t(payload.size()) >> shift) & 0xFF);
  }
  frame.append(payload);
  return stream.WriteAll(frame);
}

void SendClose(SocketStream& stream, uint16_t code) {
  // The code goes out high byte first: 1001 becomes 0x03 0xE9.
  std::string payload{char(code >> 8), char(code & 0xFF)};
  SendFrame(stream, kClose, payload);
}

// Answers one text message as Nakama's realtime API would the few envelopes a bare connection sees.
void Answer(SocketStream& stream, const std::string& message) {
  // Malformed JSON gives a discarded value, which is no object, so the message is ignored and the
  // connection stays open.
  auto envelope = nlohmann::json::parse(message, nullptr, false);
  if (!envelope.is_object()) return;
  nlohmann::json reply = nlohmann::json::object();
  // Echoed so that the client can pair the reply with its request. An envelope with neither a cid
  // nor a ping gets no reply.
  if (envelope.contains("cid")) reply["cid"] = envelope["cid"];
  if (envelope.contains("ping")) {
    reply["pong"] = nlohmann::json::object();
  } else if (envelope.contains("cid")) {
    reply["error"] = {{"code", 1}, {"message", "Unrecognized message."}};
  } else {
    return;
  }
  SendFrame(stream, kText, reply.dump());
}

}  // namespace

std::string WebSocketAccept(std::string_view key) {
  // The key is hashed in its Base64 form, as received, followed by the fixed GUID from RFC 6455.
  return Base64Encode(Sha1(std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"));
}

void WebSocketEndpoint::Serve(SocketStream& stream, const std::function<bool()>& stopping) {
  std::string head;
  if (!ReadHead(stream, &head)) return;
  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  size_t firstSpace = requestLine.find(' ');
  size_t secondSpace = requestLine.find(' ', firstSpace + 1);
  std::string target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  std::map<std::string, std::string, CaseInsensitive> headers;
  // The head ends in a blank line, so each search finds a line end. That blank line has no colon
  // and is skipped.
  for (size_t start = lineEnd + 2; start < head.size();) {
    size_t end = head.find("\r\n", start);
    std::string line = head.substr(start, end - start);
    start = end + 2;
    size_t colon = line.find(':');
    if (colon != std::string::npos) headers[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
  }
  size_t question = target.find('?');
  std::string path = target.substr(0, question);
  httplib::Params query =
      ParseQuery(question == std::string::npos ? "" : std::string_view(target).substr(question + 1));

  RequestLogEntry entry{"GET", path, RedactedQuery(query), 0, ""};
  // Refusals are logged before they are sent, with whatever user id is known by then: a bad
  // handshake after a good token still names its user.
  auto refuse = [&](int status, const char* reason, const std::string& contentType, const std::string& body) {
    entry.status = status;
    _record(entry);
    SendPlain(stream, status, reason, contentType, body);
  };
  if (path != "/ws")
    return refuse(404, "Not Found", "application/json", ErrorBody(Code::kNotFound, "Not Found"));
  // Taken before the token check, so a request with a bad token also uses up one count of the
  // fault.
  if (auto fault = _controls.TakeFault("GET", path)) {
    // When the server stops during the delay, the connection ends with neither an answer nor a log
    // entry.
    if (fault->delay.count() > 0 && !_controls.Sleep(fault->delay)) return;
    if (fault->status != 0) {
      return refuse(fault->status, "Error", "application/json",
                    ErrorBody(CodeOfHttpStatus(fault->status), "Fault injected by the test controls"));
    }
    // A corrupted answer is a 200 with broken JSON instead of a 101, so the handshake itself fails
    // for the client.
    if (fault->corruption != Corruption::kNone)
      return refuse(200, "OK", "application/json", R"({"cut short)");
  }

  auto token = query.find("token");
  if (token == query.end() || token->second.empty()) {
    return refuse(401, "Unauthorized", "text/plain; charset=utf-8", "Missing or invalid token\n");
  }
  auto userId = _authenticate(token->second);
  if (!userId) return refuse(401, "Unauthorized", "text/plain; charset=utf-8", "Auth token invalid\n");
  entry.userId = *userId;

  auto key = headers.find("Sec-WebSocket-Key");
  // RFC 6455 asks for a key of 16 bytes once decoded. A missing header leaves this empty, which
  // leads to the 400 below before the iterator is dereferenced.
  auto decodedKey = key == headers.end() ? std::nullopt : Base64Decode(key->second);
  // Indexing adds an empty value for a missing header, which then fails its test. Inserting into a
  // std::map leaves the key iterator valid, and it is used again for the answer.
  if (requestLine.rfind("GET ", 0) != 0 || !HasToken(headers["Upgrade"], "websocket") ||
      !HasToken(headers["Connection"], "upgrade") || headers["Sec-WebSocket-Version"] != "13" ||
      !decodedKey || decodedKey->size() != 16) {
    return refuse(400, "Bad Request", "text/plain; charset=utf-8", "Bad Request\n");
  }
  // Recorded before the answer goes out, so a client that has its answer finds the request in the log.
  entry.status = 101;
  _record(entry);
  stream.WriteAll(
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Accept: " +
      WebSocketAccept(key->second) + "\r\n\r\n");
  Converse(stream, stopping);
}

void WebSocketEndpoint::Converse(SocketStream& stream, const std::function<bool()>& stopping) {
  std::string message;
  // Zero means no message is in progress; it is free for this because a continuation never starts
  // one.
  uint8_t messageOpcode = 0;
  for (;;) {
    if (!stream.WaitReadable(kIdleSliceMs)) {
      if (stopping()) return SendClose(stream, kGoingAway);
      continue;
    }
    uint8_t header[2];
    if (!stream.ReadExactly(reinterpret_cast<char*>(header), 2)) return;
    bool fin = header[0] & 0x80;
    uint8_t opcode = header[0] & 0x0F;
    uint64_t length = header[1] & 0x7F;
    // Clients must mask every frame and may not use extensions nobody negotiated.
    if ((header[0] & 0x70) != 0 || (header[1] & 0x80) == 0) return SendClose(stream, kProtocolError);
    // 126 is followed by 2 length bytes and 127 by 8, high byte first: 0x01 0x2C gives 1 * 256 +
    // 44 = 300.
    if (length >= 126) {
      uint8_t extended[8];
      size_t bytes = length == 126 ? 2 : 8;
      if (!stream.ReadExactly(reinterpret_cast<char*>(extended), bytes)) return;
      length = 0;
      for (size_t i = 0; i < bytes; ++i) length = (length << 8) | extended[i];
    }
    bool control = (opcode & 0x8) != 0;
    // RFC 6455 limits control frames to 125 bytes and forbids fragmenting them.
    if (control && (length > 125 || !fin)) return SendClose(stream, kProtocolError);
    // Tested before the payload is allocated. The frame's own length comes first, so a huge 64-bit
    // value cannot wrap the sum.
    if (length > kMaxMessageBytes || message.size() + length > kMaxMessageBytes)
      return SendClose(stream, kTooBig);
    uint8_t mask[4];
    std::string payload(length, '\0');
    // The mask precedes the payload on the wire, and || keeps the reads in that order.
    if (!stream.ReadExactly(reinterpret_cast<char*>(mask), 4) || !stream.ReadExactly(payload.data(), length))
      return;
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = char(payload[i] ^ mask[i % 4]);

    switch (opcode) {
      case kClose:
        // Echo the client's status code, as RFC 6455 asks, and end the connection.
        SendFrame(stream, kClose, payload.substr(0, 2));
        return;
      case kPing:
        // A ping may arrive between fragments, so the message being collected is left untouched.
        if (!SendFrame(stream, kPong, payload)) return;
        break;
      case kPong:
        break;
      case kText:
      case kBinary:
        // A new message may not begin before the last fragment of the previous one; likewise a
        // continuation needs a message to continue.
        if (messageOpcode != 0) return SendClose(stream, kProtocolError);
        messageOpcode = opcode;
        message = std::move(payload);
        break;
      case kContinuation:
        if (messageOpcode == 0) return SendClose(stream, kProtocolError);
        message += payload;
        break;
      default:
        return SendClose(stream, kProtocolError);
    }
    // Control frames carry the final bit too, so without the first test a ping between "he" and
    // "llo" would end the message early. Complete binary messages are dropped unanswered.
    if (!control && fin) {
      if (messageOpcode == kText) Answer(stream, message);
      message.clear();
      messageOpcode = 0;
    }
  }
}

}  // namespace devserver
