#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace devserver {

// The gRPC status codes that Nakama's HTTP gateway carries in its error bodies.
enum class Code {
  kOk = 0,
  kCancelled = 1,
  kUnknown = 2,
  kInvalidArgument = 3,
  kDeadlineExceeded = 4,
  kNotFound = 5,
  kAlreadyExists = 6,
  kPermissionDenied = 7,
  kResourceExhausted = 8,
  kFailedPrecondition = 9,
  kAborted = 10,
  kOutOfRange = 11,
  kUnimplemented = 12,
  kInternal = 13,
  kUnavailable = 14,
  kDataLoss = 15,
  kUnauthenticated = 16,
};

// A refusal that reaches the client as Nakama's error JSON with the matching HTTP status.
class ApiError : public std::runtime_error {
 public:
  ApiError(Code code, const std::string& message) : std::runtime_error(message), _code(code) {}
  Code code() const { return _code; }

 private:
  Code _code;
};

int HttpStatusOf(Code code);
Code CodeOfHttpStatus(int status);
// {"error": message, "message": message, "code": n}, the shape Nakama answers errors with.
std::string ErrorBody(Code code, std::string_view message);

}  // namespace devserver
