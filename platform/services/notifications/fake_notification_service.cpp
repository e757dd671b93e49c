/*
 * Stands in for a notification service by recording calls and holding the schedule in a map.
 * Nothing fires by itself: entries stay until they are cancelled or replaced, whatever the clock
 * says.
 */
#include "platform/services/notifications/fake_notification_service.h"

#include <algorithm>

namespace platform {

std::string FakeNotificationService::RegisterChannel(const NotificationChannel& channel) {
  // Repeated registrations are all kept, so a test can count them.
  channels.push_back(channel);
  return channel.id;
}

int FakeNotificationService::Schedule(const std::string& channelId, const LocalNotification& notification) {
  int id = _nextId++;
  _scheduled[id] = {id, channelId, notification};
  return id;
}

void FakeNotificationService::ScheduleAs(int id, const std::string& channelId,
                                         const LocalNotification& notification) {
  _scheduled[id] = {id, channelId, notification};
  // As an example, ScheduleAs with id 9 makes the next automatic id at least 10.
  _nextId = std::max(_nextId, id + 1);
}

void FakeNotificationService::Cancel(int id) {
  // Recorded even when no such id is waiting.
  cancelled.push_back(id);
  _scheduled.erase(id);
}

void FakeNotificationService::CancelAll() {
  ++cancelAllCount;
  _scheduled.clear();
}

bool FakeNotificationService::HasPermission(const std::string& permission) const {
  return granted.count(permission) > 0;
}

void FakeNotificationService::RequestPermission(const std::string& permission) {
  permissionRequests.push_back(permission);
  if (grantOnRequest) granted.insert(permission);
}

// The pointer is into the map: it stays valid until that entry is cancelled.
const FakeNotificationService::Scheduled* FakeNotificationService::Find(int id) const {
  auto it = _scheduled.find(id);
  return it == _scheduled.end() ? nullptr : &it->second;
}

}  // namespace platform
