/*
 * Installs the helpers that outlive a restart, handing the object of each to GameRecoveryManager.
 */
#include "content/scenes/run_helpers.h"

#include "content/devtools/debug_options_panel.h"
#include "online/recovery/game_recovery_manager.h"
#include "platform/engine/game_object.h"
#include "platform/services/notifications/desktop_notification_service.h"

namespace content {

void InstallRunHelpers(engine::World& world, platform::DesktopNotificationService& notifications, bool dev) {
  online::GameRecoveryManager::KeepAcrossRestart(notifications.AttachBanner(world));
  // Install can return null, and then there is no panel to keep.
  if (DebugOptionsPanel* panel = DebugOptionsPanel::Install(dev))
    online::GameRecoveryManager::KeepAcrossRestart(&panel->gameObject());
}

}  // namespace content
