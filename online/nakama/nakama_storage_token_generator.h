#pragma once
#include <string>
#include <vector>

namespace online {

// The preference keys of the server storage feature.
class NakamaStorageTokenGenerator {
 public:
  static std::string PlayerSavedData() { return "PlayerSavedData"; }
  static std::string GameData() { return "GameData"; }
  static std::vector<std::string> GetAllTokens() { return {PlayerSavedData(), GameData()}; }
  // Deletes both keys from the preferences store itself: no flush, no registry change.
  static void ClearAllTokensData();
};

}  // namespace online
