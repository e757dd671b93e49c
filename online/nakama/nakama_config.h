#pragma once
#include <string>
#include <string_view>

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

// Settings that replace the asset's for this run: a server address from the command line
// ("http://127.0.0.1:7350" or "https://host:port") and a server key from the environment, so that the
// key never has to stand on a command line where other users can read it.
struct NakamaConfigOverride {
  std::string url;
  std::string serverKey;
  std::string caFile;
};
// Applies `o` to `config`; false, with a reason in `error`, for an address that is not scheme://host:port
// or that asks for plain HTTP to a host that is not this machine.
bool ApplyNakamaConfigOverride(const NakamaConfigOverride& o, NakamaConfig& config, std::string& error);
// Whether the game may speak plain HTTP to `host`: only on this machine (localhost, 127.x.y.z, ::1). A
// server elsewhere needs TLS, since tokens, phone numbers and one-time codes would cross the network in
// the clear.
bool IsLoopbackHost(std::string_view host);
// Empty when `config` may be used; otherwise why not, naming the host.
std::string InsecureServerError(const NakamaConfig& config);
// The override every gateway of this process applies when it loads its configuration.
void SetNakamaConfigOverride(NakamaConfigOverride o);
const NakamaConfigOverride& GetNakamaConfigOverride();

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
