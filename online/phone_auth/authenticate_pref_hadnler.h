#pragma once
#include <string>
#include <vector>

namespace online {

// The phone account's own preference. It lives in the store directly, outside the key registry, so the
// cloud copy never carries it: a restored copy cannot sign another device in.
class AuthenticatePrefHadnler {
 public:
  static std::string PhoneAuthenticatedToken() { return "Phone_Authenticated_Token"; }

  // True exactly when the int under `key` is 1.
  static bool LoadBool(const std::string& key, bool defaultValue);
  // Stored as 1 or 0, flushed at once.
  static void SaveBool(const std::string& key, bool value);
  static std::vector<std::string> GetAllTokens() { return {PhoneAuthenticatedToken()}; }
  static std::vector<std::string> GetOneTimeUseTokens() { return {}; }
  static void ClearAllTokensData();
  static void ClearOneTimeUseTokensData();

  // Whether this device is signed in to a phone-verified account.
  static bool IsAuthenticated() { return LoadBool(PhoneAuthenticatedToken(), false); }
};

}  // namespace online
