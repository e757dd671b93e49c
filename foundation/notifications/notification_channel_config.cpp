/*
 * Hands the four described fields to the shared notification service and returns the id it answers
 * with.
 */
#include "foundation/notifications/notification_channel_config.h"

#include "platform/services/notifications/notification_service.h"

namespace foundation {

std::string NotificationChannelConfig::CreateAndroidNotificationChannel() const {
  return platform::NotificationService::Shared().RegisterChannel({id, name, description, importance});
}

}  // namespace foundation
