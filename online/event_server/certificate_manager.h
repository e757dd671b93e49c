#pragma once
#include <string>

#include "platform/net/http_types.h"

namespace online::event_server {

// How the library's requests check the server: the chain and the host name by the standard rules,
// against the system's trust store plus, when given, one extra CA file (a test server's own CA). There is
// no way to switch the check off; a certificate that fails it fails the request like any transport error.
class CertificateManager {
 public:
  static platform::net::HttpSettings Settings(const std::string& extraCaFile);
};

}  // namespace online::event_server
