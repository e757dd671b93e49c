#pragma once
#include <memory>
#include <string>

#include "platform/engine/texture.h"
#include "platform/services/notifications/local_notification.h"

namespace foundation {

// Builds one notification, a setter at a time.
class NotificationBuilder {
 public:
  NotificationBuilder& SetTitle(const std::string& title);
  NotificationBuilder& SetText(const std::string& text);
  // The device's clock now plus the offset.
  NotificationBuilder& SetFireTime(double fireTimeOffsetInMinutes);
  // The pictures are stored as PNG files in the data folder; one that cannot be stored is left out.
  NotificationBuilder& SetBigPicture(const std::shared_ptr<engine::Sprite>& sprite,
                                     const std::string& fileName);
  NotificationBuilder& SetLargeIcon(const std::shared_ptr<engine::Sprite>& sprite,
                                    const std::string& fileName);
  NotificationBuilder& SetSmallIcon(const std::string& path);
  NotificationBuilder& SetShowTimestamp(bool value);
  NotificationBuilder& SetGroupName(const std::string& name);
  NotificationBuilder& SetGroupSummary(bool value);
  platform::LocalNotification Build() const { return _notification; }

 private:
  platform::LocalNotification _notification;
};

}  // namespace foundation
