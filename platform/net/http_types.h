#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

// How an exchange failed before a whole answer arrived. An answer with an error status (404, 500) is
// not an HttpError: it is a response, and the layer above decides what it means.
enum class HttpErrorKind {
  Transport,  // no connection, a broken one, a TLS failure (an unverifiable certificate included)
  Timeout,    // the exchange's time limit ran out
  Canceled,   // the client was closed while the exchange was under way
};

// Messages never hold a URL's query, a header or a body, so they are safe to log.
class HttpError : public std::runtime_error {
 public:
  HttpError(HttpErrorKind kind, const std::string& message) : std::runtime_error(message), _kind(kind) {}
  HttpErrorKind kind() const { return _kind; }

 private:
  HttpErrorKind _kind;
};

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
  // The whole exchange, from resolving the host to the last byte of the answer.
  double timeoutSeconds = 10;
};

struct HttpResponse {
  int status = 0;
  std::vector<HttpHeader> headers;  // of the final answer, in arrival order
  std::string body;

  // The first header of that name, compared without regard to case.
  std::optional<std::string> Header(std::string_view name) const;
};

// Transport settings shared by every exchange of one client.
struct HttpSettings {
  // A PEM file of CA certificates trusted in addition to the system's store (a test server's own
  // CA); empty: the system's store alone. Certificates are always verified.
  std::string extraCaFile;
};

// Percent-encodes every byte outside RFC 3986's unreserved set, for query values and path segments.
std::string UrlEncode(std::string_view text);

}  // namespace platform::net
