/*
 * Checks once, at the component's Start, and asks for the permission only if the API level is at
 * least 33 and it is not already held; a log line precedes the request.
 */
#include "foundation/notifications/notification_permission_requester.h"

#include "foundation/notifications/notification_handler.h"
#include "platform/engine/log.h"
#include "platform/services/notifications/notification_service.h"

namespace foundation {

void NotificationPermissionRequester::Start() {
  auto& service = platform::NotificationService::Shared();
  if (service.SdkLevel() < kRuntimePermissionLevel) return;
  if (service.HasPermission(NotificationHandler::PostNotificationsPermission)) return;
  engine::Debug::Log("Notifications are blocked. Please allow to receive updates.");
  service.RequestPermission(NotificationHandler::PostNotificationsPermission);
}

}  // namespace foundation
