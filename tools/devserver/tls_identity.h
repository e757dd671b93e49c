#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace devserver {

// A throw-away certificate authority and a server certificate it signed, as PEM texts, made with
// OpenSSL at run time so that no key ever sits in the source tree. Clients trust `caPem` (written to a
// file for their extra-CA setting); the server presents `certPem` with `keyPem`.
struct TlsIdentity {
  std::string caPem;
  std::string certPem;
  std::string keyPem;

  // For the names given: DNS names, or IP literals written "IP:127.0.0.1". Valid from an hour ago for
  // `validDays` days.
  static TlsIdentity Make(const std::vector<std::string>& serverNames = {"IP:127.0.0.1", "DNS:localhost"},
                          int validDays = 30);
};

// Writes `text` to `path`, readable by its owner only.
void WritePrivateFile(const std::filesystem::path& path, const std::string& text);
std::string ReadTextFile(const std::filesystem::path& path);

}  // namespace devserver
