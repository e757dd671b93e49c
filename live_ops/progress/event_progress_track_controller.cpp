/*
 * Ties tracking to the life of scenes: one component starts the trackers on waking and stops them
 * on destruction, the other runs the popup pass. Both reach the manager through the container,
 * initialising it first, and do nothing without one.
 */
#include "live_ops/progress/event_progress_track_controller.h"

#include "core_game/services/core_game_services.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/progress/event_progress_manager.h"

namespace live_ops {
namespace {

EventProgressManager* Manager() {
  std::shared_ptr<LiveOpsSubContainer> liveOps = core_game::CoreGameServices::LiveOpsSubContainer();
  if (!liveOps) return nullptr;
  liveOps->Init();
  return liveOps->EventProgressManager.get();
}

}  // namespace

void EventProgressTrackController::Awake() {
  _level = core_game::CoreGameServices::LevelManager();
  if (EventProgressManager* manager = Manager()) manager->StartTracking();
}

void EventProgressTrackController::OnDestroy() {
  std::shared_ptr<core_game::LevelManager> current = core_game::CoreGameServices::Storage().levelManager;
  // Only a different current level makes this return; with no current level the trackers are still
  // stopped.
  if (current && current != _level.lock()) return;
  if (EventProgressManager* manager = Manager()) manager->StopTracking();
}

void EventProgressShowController::Awake() {
  if (EventProgressManager* manager = Manager()) engine::Spawn(this, manager->CheckForProgressPopups());
}

}  // namespace live_ops
