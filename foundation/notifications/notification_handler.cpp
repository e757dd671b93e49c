/*
 * Forwards to the shared notification service, adding the channel id obtained at construction to
 * whatever is sent. Cancelling needs only the notification's id, not the channel.
 */
#include "foundation/notifications/notification_handler.h"

#include "platform/services/notifications/notification_service.h"

namespace foundation {

NotificationHandler::NotificationHandler() {
  HandleNotificationPermission();
  // Replaces the empty default detail. If the asset cannot be loaded the exception leaves the
  // constructor, so no handler exists without its channel.
  _notificationChannel = LoadNotificationChannelDetail(ChannelConfigKey);
}

int NotificationHandler::SendNotification(const platform::LocalNotification& notification) {
  return platform::NotificationService::Shared().Schedule(_notificationChannel.NotificationID, notification);
}

void NotificationHandler::SendNotification(const platform::LocalNotification& notification,
                                           int notificationID) {
  platform::NotificationService::Shared().ScheduleAs(notificationID, _notificationChannel.NotificationID,
                                                     notification);
}

void NotificationHandler::CancelNotification(int notificationID) {
  platform::NotificationService::Shared().Cancel(notificationID);
}

void NotificationHandler::CancelAllNotifications() {
  platform::NotificationService::Shared().CancelAll();
}

void NotificationHandler::HandleNotificationPermission() {
  auto& service = platform::NotificationService::Shared();
  // Asks only when the permission is not held yet, so repeated calls are harmless once it is
  // granted. The answer is not examined here.
  if (!service.HasPermission(PostNotificationsPermission))
    service.RequestPermission(PostNotificationsPermission);
}

}  // namespace foundation
