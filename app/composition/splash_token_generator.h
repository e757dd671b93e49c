#pragma once
#include <array>
#include <string>

namespace foundation {

// The preference keys of the start-up's come-back reminders (their notification ids).
class SplashTokenGenerator {
 public:
  static constexpr const char* SaveOneDayReminderNotificationIdToken =
      "Save_One_Day_Reminder_Notification_Id_Token";
  static constexpr const char* SaveThreeDayReminderNotificationIdToken =
      "Save_Three_Day_Reminder_Notification_Id_Token";
  // The reminders' own notification ids: fixed, so a start-up replaces this device's reminders
  // whatever the store holds. The keys above are only erased, for what earlier versions stored there.
  static constexpr int OneDayReminderNotificationId = 101;
  static constexpr int ThreeDayReminderNotificationId = 103;

  // Straight from the store: no flush, and the key registry keeps its entries.
  static void ClearAllTokensData();

 private:
  static std::array<std::string, 2> GetAllTokens();
};

}  // namespace foundation
