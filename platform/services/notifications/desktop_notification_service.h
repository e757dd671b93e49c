#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/notifications/notification_service.h"

namespace engine {
class GameObject;
class World;
}

namespace platform {

// Notifications on the desktop: the schedule is a JSON file in the player's data folder, so it
// survives quitting the game like a phone's does, and a notification that falls due is shown as a
// banner at the top of the game window (AttachBanner) and, when asked for and available, through the
// desktop's own notification service (notify-send). Ones that fell due while the game was closed are
// shown at the next start. The desktop needs no permission.
class DesktopNotificationService : public NotificationService {
 public:
  struct Options {
    std::filesystem::path scheduleFile;
    bool useDesktopNotifier = false;
  };

  explicit DesktopNotificationService(Options options);
  ~DesktopNotificationService() override;

  std::string RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const std::string& channelId, const LocalNotification& notification) override;
  void ScheduleAs(int id, const std::string& channelId, const LocalNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  bool HasPermission(const std::string&) const override { return true; }
  void RequestPermission(const std::string&) override {}
  int SdkLevel() const override { return 0; }

  struct Due {
    int id;
    LocalNotification notification;
  };
  // Removes and returns every notification whose time has come, earliest first.
  std::vector<Due> TakeDue();
  // Adds the banner that shows due notifications to the world's persistent objects; returns its root.
  engine::GameObject* AttachBanner(engine::World& world);

  struct Store;

 private:
  std::shared_ptr<Store> _store;
};

}  // namespace platform
