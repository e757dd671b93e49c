#pragma once
#include <string>
#include <vector>

namespace foundation {

// The preference keys of the hearts that are not player data.
class HeartTokenGenerator {
 public:
  static constexpr const char* SaveFullHeartNotificationID = "Save_Full_Heat_Notification_ID";
  // The notice's own notification id: fixed, so it is replaced or cancelled whatever the store holds
  // after a log-out or a restore. The key above is only erased, for what earlier versions stored there.
  static constexpr int FullHeartNotificationId = 201;
  static std::vector<std::string> GetAllTokens() { return {SaveFullHeartNotificationID}; }
  // Straight from the store, unflushed and without touching the cloud registry.
  static void ClearAllTokensData();
};

}  // namespace foundation
