#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/notifications/notification_service.h"

namespace platform {

// Records every call and keeps the schedule in memory; its clock and its permission answers are set
// by the test.
class FakeNotificationService : public NotificationService {
 public:
  struct Scheduled {
    int id;
    std::string channelId;
    LocalNotification notification;
  };

  std::string RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const std::string& channelId, const LocalNotification& notification) override;
  void ScheduleAs(int id, const std::string& channelId, const LocalNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  bool HasPermission(const std::string& permission) const override;
  void RequestPermission(const std::string& permission) override;
  int SdkLevel() const override { return sdkLevel; }
  Clock::time_point Now() const override { return now ? *now : Clock::now(); }

  // Waiting notifications by id.
  const std::map<int, Scheduled>& scheduled() const { return _scheduled; }
  const Scheduled* Find(int id) const;

  // The system clock while unset.
  std::optional<Clock::time_point> now;
  int sdkLevel = 0;
  bool grantOnRequest = false;
  std::set<std::string> granted;
  std::vector<NotificationChannel> channels;
  std::vector<int> cancelled;
  int cancelAllCount = 0;
  std::vector<std::string> permissionRequests;

 private:
  std::map<int, Scheduled> _scheduled;
  int _nextId = 1;
};

}  // namespace platform
