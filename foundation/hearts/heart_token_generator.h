#pragma once
#include <string>
#include <vector>

namespace foundation {

// The preference keys of the hearts that are not player data.
class HeartTokenGenerator {
 public:
  static constexpr const char* SaveFullHeartNotificationID = "Save_Full_Heat_Notification_ID";
  static std::vector<std::string> GetAllTokens() { return {SaveFullHeartNotificationID}; }
  // Straight from the store, unflushed and without touching the cloud registry.
  static void ClearAllTokensData();
};

}  // namespace foundation
