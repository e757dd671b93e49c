/*
 * Applies the process-wide override to a loaded connection configuration and decides whether plain
 * HTTP is acceptable for a host. One override lives in a function-local static; the setter
 * replaces it whole, and the gateway reads it when it loads its configuration. The loopback test
 * serves both the check of an override's address and the later check of the final configuration.
 */
#include "online/nakama/nakama_config.h"

#include <charconv>

namespace online {
namespace {
NakamaConfigOverride& Current() {
  static NakamaConfigOverride current;
  return current;
}
}  // namespace

// Nothing is written to `config` until the address has passed its checks, so a rejected address
// also leaves out the override's server key and CA file.
bool ApplyNakamaConfigOverride(const NakamaConfigOverride& o, NakamaConfig& config, std::string& error) {
  if (!o.url.empty()) {
    std::string_view url = o.url;
    bool ssl;
    if (url.starts_with("http://")) {
      ssl = false;
      url.remove_prefix(7);
    } else if (url.starts_with("https://")) {
      ssl = true;
      url.remove_prefix(8);
    } else {
      error = "the server address must start with http:// or https://";
      return false;
    }
    if (url.ends_with("/")) url.remove_suffix(1);
    size_t colon = url.rfind(':');
    int port = ssl ? 443 : 80;
    std::string_view host = url;
    if (colon != std::string_view::npos) {
      host = url.substr(0, colon);
      std::string_view p = url.substr(colon + 1);
      auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), port);
      if (ec != std::errc() || end != p.data() + p.size() || port <= 0 || port > 65535) {
        error = "the server address has no valid port";
        return false;
      }
    }
    if (host.empty() || host.find('/') != std::string_view::npos) {
      error = "the server address has no valid host";
      return false;
    }
    if (!ssl && !IsLoopbackHost(host)) {
      error = "plain http:// is only for a server on this machine (127.0.0.1, localhost, [::1]); " +
              std::string(host) + " needs https://";
      return false;
    }
    config.host = std::string(host);
    config.port = port;
    config.useSSL = ssl;
    config.scheme = ssl ? "https" : "http";
  }
  if (!o.serverKey.empty()) config.serverKey = o.serverKey;
  if (!o.caFile.empty()) config.caFile = o.caFile;
  return true;
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  // 127.0.0.0/8 in dotted decimal: four numbers of at most three digits, 0 to 255, the first 127.
  if (!host.starts_with("127.")) return false;
  int parts = 0;
  while (!host.empty()) {
    size_t dot = host.find('.');
    std::string_view part = host.substr(0, dot);
    int value = -1;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc() || end != part.data() + part.size() || part.size() > 3 || value > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
    // A trailing dot is refused here; otherwise "127.0.0.1." would end the loop with four parts
    // and pass.
    if (host.empty()) return false;
  }
  return parts == 4;
}

std::string InsecureServerError(const NakamaConfig& config) {
  if (config.useSSL || IsLoopbackHost(config.host)) return {};
  return "the game server " + config.host +
         " is set to plain HTTP, which is only for a server on this machine; " + "it needs https (useSSL)";
}

void SetNakamaConfigOverride(NakamaConfigOverride o) {
  Current() = std::move(o);
}
const NakamaConfigOverride& GetNakamaConfigOverride() {
  return Current();
}

}  // namespace online
