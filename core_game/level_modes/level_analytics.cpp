#include "core_game/level_modes/level_analytics.h"

#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/services/online_services.h"

namespace core_game {

void SendLevelEvent(const std::string& eventName) {
  auto wrapper = online::OnlineServices::AnalyticsWrapper();
  if (!wrapper) return;
  wrapper->SendEvent<online::GameAnalyticsService>(eventName);
  wrapper->SendEvent<online::FireBaseAnalyticsService>(eventName);
}

}  // namespace core_game
