/*
 * Keeps one Fields object for the run and answers the core game's questions about the event from
 * the active configuration and the leaderboard asset.
 */
#include "live_ops/yalda/yalda_event_container.h"

#include "live_ops/events/event_kit.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "live_ops/yalda/yalda_leaderboard_config.h"
#include "live_ops/yalda/yalda_leaderboard_controller.h"
#include "live_ops/yalda/yalda_remote_data_model.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace live_ops {
namespace {
std::unique_ptr<YaldaEventContainer::Fields>& Slot() {
  static std::unique_ptr<YaldaEventContainer::Fields> fields;
  return fields;
}
}  // namespace

YaldaEventContainer::Fields& YaldaEventContainer::Storage() {
  if (!Slot()) {
    // The slot is filled before the controller is made, so a Storage() call from the controller's
    // constructor would find it instead of starting over.
    Slot() = std::make_unique<Fields>();
    Slot()->LeaderboardController = std::make_shared<YaldaLeaderboardController>();
  }
  return *Slot();
}

// References taken from Storage() dangle after this; the next call builds new Fields.
void YaldaEventContainer::Reset() {
  Slot().reset();
}

std::shared_ptr<YaldaLeaderboardConfig> LoadYaldaLeaderboardConfig() {
  return engine::World::Current().assets().Load<YaldaLeaderboardConfig>(YaldaLeaderboardConfig::kAssetKey);
}

std::optional<int> YaldaCoreGameEvent::LevelCurrency(core_game::LevelTag tag) const {
  std::shared_ptr<YaldaEventConfig> config = ActiveEventConfig<YaldaEventConfig>();
  // No active event gives nullopt, which differs from a score configured as 0.
  if (!config) return std::nullopt;
  return config->GetLevelScore(tag);
}

engine::Task<std::optional<int64_t>> YaldaCoreGameEvent::TryToGetEndActiveTime() const {
  return live_ops::TryToGetEndActiveTime(*LoadYaldaLeaderboardConfig());
}

}  // namespace live_ops
