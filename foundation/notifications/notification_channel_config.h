#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"
#include "platform/services/notifications/local_notification.h"

namespace foundation {

// The game's one notification channel, as the designers describe it.
struct NotificationChannelConfig {
  std::string id;
  std::string name;
  std::string description;
  platform::NotificationImportance importance = platform::NotificationImportance::Default;

  // Registers the channel with the device and returns its id.
  std::string CreateAndroidNotificationChannel() const;
};
KASHI_JSON_RECORD(NotificationChannelConfig, id, name, description, importance)

}  // namespace foundation
