#pragma once
#include <chrono>
#include <string>

#include "platform/services/notifications/local_notification.h"

namespace platform {

// The device's local notifications: channels, scheduling by absolute time, cancelling, and the
// permission to post. Ids are positive and never reused by one service; 0 names no notification.
class NotificationService {
 public:
  using Clock = std::chrono::system_clock;

  virtual ~NotificationService() = default;

  // Registers (or updates) a channel and returns the id notifications are sent to.
  virtual std::string RegisterChannel(const NotificationChannel& channel) = 0;
  virtual int Schedule(const std::string& channelId, const LocalNotification& notification) = 0;
  // Schedules under an id of the caller's choosing, replacing whatever that id named, waiting or shown,
  // as a phone does when a notice is posted again under its id. Ids the service assigns afterwards
  // never take it.
  virtual void ScheduleAs(int id, const std::string& channelId, const LocalNotification& notification) = 0;
  // Removes the notification whether it still waits or is already on screen; unknown ids are ignored.
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;

  virtual bool HasPermission(const std::string& permission) const = 0;
  // The answer arrives later, if ever; callers ask HasPermission again.
  virtual void RequestPermission(const std::string& permission) = 0;
  // The phone platform's API level; 0 where there is none (the desktop).
  virtual int SdkLevel() const = 0;

  // The device clock that fire times are measured against.
  virtual Clock::time_point Now() const { return Clock::now(); }

  // The service the game uses: the one installed last, else an in-memory one that shows nothing.
  static NotificationService& Shared();
  // Not owned; null restores the in-memory service.
  static void SetShared(NotificationService* service);
};

}  // namespace platform
