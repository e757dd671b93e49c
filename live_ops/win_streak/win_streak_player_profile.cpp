/*
 * Puts a racer's picture and frame on screen from sprite keys, taken from the player data for the
 * player and handed in for the others.
 */
#include "live_ops/win_streak/win_streak_player_profile.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/world.h"

namespace live_ops {

namespace {
void Show(const engine::Ref<engine::Image>& image, const std::string& key) {
  engine::Image* target = image.Get();
  // The config answers an index outside its list with an empty key, which ends here without a log
  // entry.
  if (!target || key.empty()) return;
  try {
    target->sprite = engine::World::Current().assets().Load<engine::Sprite>(key);
  } catch (const engine::AssetNotFound&) {
    engine::Debug::LogWarning("No picture for the racer key " + key);
  }
}
}  // namespace

void WinStreakPlayerProfile::Setup(const std::string& avatar, const std::string& avatarFrame) {
  Show(avatarImage, avatar);
  Show(avatarFrameImage, avatarFrame);
}

void WinStreakPlayerProfile::SetupAsPlayer() {
  std::shared_ptr<foundation::DataManager> data = foundation::FoundationServices::DataManager();
  if (data) Setup(data->PlayerAvatarKey(), data->PlayerAvatarFrameKey());
}

}  // namespace live_ops
