#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// Connection settings, the configuration asset "NakamaConfig". The server key has no value in code: the
// shipped asset carries it, and a member the asset leaves out keeps the default below.
struct NakamaConfig {
  std::string serverKey;
  // Never read: the scheme follows useSSL.
  std::string scheme = "https";
  std::string host = "127.0.0.1";
  int port = 7350;
  // Also switches the client's automatic session refresh.
  bool useSSL = false;
  // A PEM file of CA certificates trusted beside the system's store, for a test server's own CA.
  std::string caFile;
};
KASHI_JSON_RECORD(NakamaConfig, serverKey, scheme, host, port, useSSL, caFile)

// The status codes that procedure answers carry; callers compare the plain integers.
enum class NakamaStatus {
  Ok = 200,
  BadRequest = 400,
  Unauthorized = 401,
  Forbidden = 403,
  NotFound = 404,
  InternalServerError = 500,
};

}  // namespace online
