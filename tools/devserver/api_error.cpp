/*
 * Translates between error codes and HTTP statuses in both directions and builds the JSON text of
 * an error reply. The two mappings are not inverses, since several codes share one status.
 */
#include "tools/devserver/api_error.h"

#include <nlohmann/json.hpp>

namespace devserver {

int HttpStatusOf(Code code) {
  switch (code) {
    case Code::kOk:
      return 200;
    case Code::kCancelled:
      return 499;
    case Code::kInvalidArgument:
    case Code::kFailedPrecondition:
    case Code::kOutOfRange:
      return 400;
    case Code::kDeadlineExceeded:
      return 504;
    case Code::kNotFound:
      return 404;
    case Code::kAlreadyExists:
    case Code::kAborted:
      return 409;
    case Code::kPermissionDenied:
      return 403;
    case Code::kUnauthenticated:
      return 401;
    case Code::kResourceExhausted:
      return 429;
    case Code::kUnimplemented:
      return 501;
    case Code::kUnavailable:
      return 503;
    case Code::kUnknown:
    case Code::kInternal:
    case Code::kDataLoss:
      return 500;
  }
  // Reached only by a value outside the enum, such as one cast from a number. Without a default
  // case, compilers can warn when a new code is not handled.
  return 500;
}

// Picks one code for a shared status, so a round trip can change it: kAborted becomes 409, which
// comes back as kAlreadyExists.
Code CodeOfHttpStatus(int status) {
  switch (status) {
    case 400:
      return Code::kInvalidArgument;
    case 401:
      return Code::kUnauthenticated;
    case 403:
      return Code::kPermissionDenied;
    case 404:
      return Code::kNotFound;
    case 409:
      return Code::kAlreadyExists;
    case 429:
      return Code::kResourceExhausted;
    case 499:
      return Code::kCancelled;
    case 500:
      return Code::kInternal;
    case 501:
      return Code::kUnimplemented;
    case 503:
      return Code::kUnavailable;
    case 504:
      return Code::kDeadlineExceeded;
    // Statuses without a case end up here, and that includes 200, so success must be tested before
    // calling this.
    default:
      return Code::kUnknown;
  }
}

// The code is written as its number, for example 5 for kNotFound. The message must be valid UTF-8,
// because dump() throws on anything else.
std::string ErrorBody(Code code, std::string_view message) {
  nlohmann::json body = {{"error", message}, {"message", message}, {"code", int(code)}};
  return body.dump();
}

}  // namespace devserver
