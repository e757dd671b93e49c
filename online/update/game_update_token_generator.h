#pragma once
#include <string>
#include <vector>

namespace online {

// The preference keys of the update check and the update reward.
class GameUpdateTokenGenerator {
 public:
  static std::string BundleVersionForceUpdateToken() { return "Bundle_Version_Force_Update"; }
  static std::string BundleVersionUpdateToken() { return "Bundle_Version_Update"; }
  static std::string CurrentBundleVersionCodeToken() { return "Current_Bundle_Version_Code"; }
  static std::vector<std::string> GetAllTokens() {
    return {BundleVersionForceUpdateToken(), BundleVersionUpdateToken(), CurrentBundleVersionCodeToken()};
  }
  // Straight from the store, without a flush.
  static void ClearAllTokenData();
};

}  // namespace online
