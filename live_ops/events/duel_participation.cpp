#include "live_ops/events/duel_participation.h"

#include <memory>

#include "core_game/services/core_game_services.h"
#include "foundation/prefs/pref_manager.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/duel_event_config.h"

namespace live_ops {

bool TakesPartInRunningDuel() {
  std::shared_ptr<LiveOpsSubContainer> liveOps = core_game::CoreGameServices::LiveOpsSubContainer();
  if (!liveOps) return false;
  const auto& events = liveOps->EventModelCollection;
  if (!events.ContainsKey(typeid(DuelEventConfig))) return false;
  auto config = std::dynamic_pointer_cast<DuelEventConfig>(events.Item(typeid(DuelEventConfig))->config);
  return config && !foundation::PrefManager::LoadString(config->participantTimerId, "").empty();
}

}  // namespace live_ops
