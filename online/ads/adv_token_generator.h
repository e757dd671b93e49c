#pragma once
#include <string>
#include <vector>

namespace online {

// The preference keys of the rewarded videos.
class AdvTokenGenerator {
 public:
  static std::string TapSellAdServiceToken() { return "TapSell_Ad_Service_Token"; }
  static std::vector<std::string> GetAllTokens() { return {TapSellAdServiceToken()}; }
  // Straight from the store, unflushed: the keys stay in the cloud registry.
  static void ClearAllTokensData();
};

}  // namespace online
