/*
 * Initialises the live-ops container and then spawns the event check; the order matters because
 * the activator is fetched from the container afterwards.
 */
#include "live_ops/events/event_activation_controller.h"

#include "core_game/services/core_game_services.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/event_activator.h"

namespace live_ops {

void EventActivationController::Awake() {
  LiveOpsSubContainer& liveOps = *core_game::CoreGameServices::LiveOpsSubContainer();
  liveOps.Init();
  engine::Spawn(liveOps.EventActivator->CheckForEventsActivation());
}

}  // namespace live_ops
