#include "foundation/notifications/load_notification_channel_detail.h"

#include "foundation/notifications/notification_channel_config.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace foundation {

LoadNotificationChannelDetail::LoadNotificationChannelDetail(const std::string& assetName) {
  auto& assets = engine::World::Current().assets();
  auto config = assets.Load<NotificationChannelConfig>(assetName);
  NotificationID = config->CreateAndroidNotificationChannel();
  // The channel is registered once; the asset is not needed afterwards.
  assets.Release(config);
}

}  // namespace foundation
