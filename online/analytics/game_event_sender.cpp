/*
 * Sends one event name to two services through the shared AnalyticsWrapper.
 */
#include "online/analytics/game_event_sender.h"

#include <memory>

#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/services/online_services.h"

namespace online {

void SendToGameAnalyticsAndFirebase(const std::string& eventName) {
  std::shared_ptr<AnalyticsWrapper> wrapper = OnlineServices::AnalyticsWrapper();
  if (!wrapper) return;
  // Each send is guarded by itself, so a failure at GameAnalytics is logged and Firebase still
  // gets the event, unlike in SendEventToAll.
  wrapper->SendEvent<GameAnalyticsService>(eventName);
  wrapper->SendEvent<FireBaseAnalyticsService>(eventName);
}

}  // namespace online
