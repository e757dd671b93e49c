/*
 * Turns the level's win and lose notifications into one flag in the live-ops container. The
 * handlers are static and hold no state, so the result outlasts the level and the tracker's
 * subscriptions.
 */
#include "live_ops/progress/level_win_tracker.h"

#include <memory>

#include "core_game/level_flow/level_manager.h"
#include "core_game/services/core_game_services.h"
#include "live_ops/containers/live_ops_sub_container.h"

namespace live_ops {
namespace {

void SetFlag(bool progressed) {
  std::shared_ptr<LiveOpsSubContainer> liveOps = core_game::CoreGameServices::LiveOpsSubContainer();
  if (!liveOps) return;
  liveOps->Init();
  // The key must equal an event config's trackerType, since the popup pass looks the flag up by
  // that text.
  liveOps->TrackerProgressCollection.SetItem(LevelWinTracker::kClassName, progressed);
}

}  // namespace

void LevelWinTracker::Start() {
  std::shared_ptr<core_game::LevelManager> level = core_game::CoreGameServices::LevelManager();
  // Without a level, any earlier subscriptions stay as they were.
  if (!level) return;
  _onWin = level->OnLevelWin.Subscribe(&LevelWinTracker::SetStatusAsProgressed);
  _onLose = level->OnLevelLose.Subscribe(&LevelWinTracker::UnSetStatusAsProgress);
}

void LevelWinTracker::Stop() {
  _onWin.Unsubscribe();
  _onLose.Unsubscribe();
}

void LevelWinTracker::SetStatusAsProgressed() {
  SetFlag(true);
}

void LevelWinTracker::UnSetStatusAsProgress() {
  SetFlag(false);
}

}  // namespace live_ops
