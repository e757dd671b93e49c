#include "foundation/player_data/public_id.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace foundation {

std::string PublicId::Of(std::string_view uniqueId) {
  // Every player without an id would otherwise share the hash of the empty text.
  if (uniqueId.empty()) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(uniqueId.data(), uniqueId.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned int i = 0; i < 8; ++i) {
    id += kHex[digest[i] >> 4];
    id += kHex[digest[i] & 0xf];
  }
  return id;
}

}  // namespace foundation
