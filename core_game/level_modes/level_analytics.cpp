/*
 * Passes a level event name unchanged to the shared GameAnalytics and Firebase sender.
 */
#include "core_game/level_modes/level_analytics.h"

#include "online/analytics/game_event_sender.h"

namespace core_game {

void SendLevelEvent(const std::string& eventName) {
  online::SendToGameAnalyticsAndFirebase(eventName);
}

}  // namespace core_game
