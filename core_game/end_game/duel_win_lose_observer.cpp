/*
 * Passes a won level to the duel's win callback after looking up the duel event in the live-ops
 * collection. A missing container, event or matching config, or an empty stored participant timer
 * id, ends the call quietly.
 */
#include "core_game/end_game/duel_win_lose_observer.h"

#include <memory>

#include "core_game/services/core_game_services.h"
#include "foundation/prefs/pref_manager.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/duel_event_config.h"

namespace core_game {

void DuelWinLoseObserver::OnVictoryReceived() {
  auto liveOps = CoreGameServices::LiveOpsSubContainer();
  if (!liveOps) return;
  const auto& events = liveOps->EventModelCollection;
  if (!events.ContainsKey(typeid(live_ops::DuelEventConfig))) return;
  auto config = std::dynamic_pointer_cast<live_ops::DuelEventConfig>(
      events.Item(typeid(live_ops::DuelEventConfig))->config);
  if (!config) return;
  if (foundation::PrefManager::LoadString(config->participantTimerId, "").empty()) return;
  if (_onWinLevel) _onWinLevel();
}

}  // namespace core_game
