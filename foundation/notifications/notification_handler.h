#pragma once
#include <string>

#include "foundation/notifications/load_notification_channel_detail.h"
#include "platform/services/notifications/local_notification.h"

namespace foundation {

// The game's local notifications: one channel, scheduled and cancelled by id. Built once by the
// app-wide container and kept across a restart of the game.
class NotificationHandler {
 public:
  static constexpr const char* PostNotificationsPermission = "android.permission.POST_NOTIFICATIONS";
  static constexpr const char* ChannelConfigKey = "NotificationChannelConfig";

  // Asks for the permission, then registers the channel (blocking asset load).
  NotificationHandler();
  NotificationHandler(const NotificationHandler&) = delete;
  NotificationHandler& operator=(const NotificationHandler&) = delete;

  // The id the device gave the notification.
  int SendNotification(const platform::LocalNotification& notification);
  // Under the game's own fixed id for its kind, replacing the earlier notice of that kind. The id never
  // passes through the preferences, which a log-out erases and a restore fills with another device's
  // values, so each kind is pending at most once.
  void SendNotification(const platform::LocalNotification& notification, int notificationID);
  void CancelNotification(int notificationID);
  void CancelAllNotifications();
  void HandleNotificationPermission();

  const std::string& ChannelId() const { return _notificationChannel.NotificationID; }

 private:
  LoadNotificationChannelDetail _notificationChannel;
};

}  // namespace foundation
