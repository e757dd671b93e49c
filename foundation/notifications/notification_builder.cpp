/*
 * Fills a single notification field by field; each setter returns the builder so that calls can be
 * chained, and Build hands out a copy. The two picture setters also write a file at once, before
 * anything is scheduled.
 */
#include "foundation/notifications/notification_builder.h"

#include <chrono>

#include "foundation/notifications/sprite_io_handler.h"
#include "platform/services/notifications/notification_service.h"

namespace foundation {

NotificationBuilder& NotificationBuilder::SetTitle(const std::string& title) {
  _notification.title = title;
  return *this;
}

NotificationBuilder& NotificationBuilder::SetText(const std::string& text) {
  _notification.text = text;
  return *this;
}

NotificationBuilder& NotificationBuilder::SetFireTime(double fireTimeOffsetInMinutes) {
  using Clock = platform::NotificationService::Clock;
  // Minutes become milliseconds, fractions included: 1.5 gives 90000. The clock is read in this
  // call and not in Build, so a builder kept for later does not move its fire time.
  const std::chrono::duration<double, std::milli> offset(fireTimeOffsetInMinutes * 60000.0);
  _notification.fireTime =
      platform::NotificationService::Shared().Now() + std::chrono::duration_cast<Clock::duration>(offset);
  return *this;
}

NotificationBuilder& NotificationBuilder::SetBigPicture(const std::shared_ptr<engine::Sprite>& sprite,
                                                        const std::string& fileName) {
  // Holds the path of the written file, or an empty string if saving failed. A later save under
  // the same file name overwrites this picture, so the big picture and the large icon need
  // different names.
  _notification.bigPicture = SpriteIOHandler::SaveSprite(sprite, fileName);
  return *this;
}

NotificationBuilder& NotificationBuilder::SetLargeIcon(const std::shared_ptr<engine::Sprite>& sprite,
                                                       const std::string& fileName) {
  _notification.largeIcon = SpriteIOHandler::SaveSprite(sprite, fileName);
  return *this;
}

NotificationBuilder& NotificationBuilder::SetSmallIcon(const std::string& path) {
  // Taken as given: unlike the other two pictures, nothing is written to disk.
  _notification.smallIcon = path;
  return *this;
}

NotificationBuilder& NotificationBuilder::SetShowTimestamp(bool value) {
  _notification.showTimestamp = value;
  return *this;
}

NotificationBuilder& NotificationBuilder::SetGroupName(const std::string& name) {
  _notification.group = name;
  return *this;
}

NotificationBuilder& NotificationBuilder::SetGroupSummary(bool value) {
  _notification.groupSummary = value;
  return *this;
}

}  // namespace foundation
