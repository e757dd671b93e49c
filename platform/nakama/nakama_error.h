#pragma once
#include <stdexcept>
#include <string>

namespace platform::nakama {

// What kind of failure a call to the game server ended with, so callers can tell a server's refusal
// from an unreachable or slow server.
enum class ErrorKind {
  Api,          // the server answered with an error: its HTTP status, gRPC code and message are kept
  Transport,    // no connection, a broken one, a TLS failure
  Timeout,      // the call's time limit ran out
  BadResponse,  // a success status whose body is not the JSON the call expects
  Canceled,     // the client was closed while the call was under way
};

// Messages name the call's path and the server's own message, never a key, token or query value.
class NakamaError : public std::runtime_error {
 public:
  NakamaError(ErrorKind kind, const std::string& message, int httpStatus = 0, int grpcCode = 0,
              std::string serverMessage = {})
      : std::runtime_error(message),
        _kind(kind),
        _httpStatus(httpStatus),
        _grpcCode(grpcCode),
        _serverMessage(std::move(serverMessage)) {}

  ErrorKind kind() const { return _kind; }
  // For Api errors: the HTTP status (401, 404, 500, ...), the gRPC status code the server put in the
  // body (16 unauthenticated, 5 not found, ...; 0 when it gave none) and its message.
  int httpStatus() const { return _httpStatus; }
  int grpcCode() const { return _grpcCode; }
  const std::string& serverMessage() const { return _serverMessage; }

 private:
  ErrorKind _kind;
  int _httpStatus;
  int _grpcCode;
  std::string _serverMessage;
};

}  // namespace platform::nakama
