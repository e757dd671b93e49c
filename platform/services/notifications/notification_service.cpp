/*
 * Keeps the process-wide notification service as an unowned pointer, with a fake built on first
 * use while it is null; an installed service must outlive its use here.
 */
#include "platform/services/notifications/notification_service.h"

#include "platform/services/notifications/fake_notification_service.h"

namespace platform {
namespace {

NotificationService* gShared = nullptr;

NotificationService& Fallback() {
  static FakeNotificationService fallback;
  return fallback;
}

}  // namespace

NotificationService& NotificationService::Shared() {
  return gShared ? *gShared : Fallback();
}

void NotificationService::SetShared(NotificationService* service) {
  gShared = service;
}

}  // namespace platform
