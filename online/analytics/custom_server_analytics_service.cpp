/*
 * Sends data events to the event server as records tied to the player, and only warns for plain
 * events and revenue. Each send calls Init first, so the client exists before it is used; Record
 * then combines the event name, the player's unique id and the data.
 */
#include "online/analytics/custom_server_analytics_service.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"

namespace online {

void CustomServerAnalyticsService::Init() {
  // Later calls return here, so the one client is kept rather than replaced on each report.
  if (_initialized) return;
  _initialized = true;
  DataEventManager = std::make_unique<event_server::DataEventManager>();
}

void CustomServerAnalyticsService::SendEvent(const std::string&) {
  Init();
  WarnNotImplemented();
}

void CustomServerAnalyticsService::SendDataEvent(const std::string& eventName, const std::string& data) {
  Init();
  DataEventManager->SendRepeatingData(Record(eventName, data));
}

void CustomServerAnalyticsService::SendReplacingDataEvent(const std::string& eventName,
                                                          const std::string& data) {
  Init();
  DataEventManager->SendReplacingData(Record(eventName, data));
}

void CustomServerAnalyticsService::SendRevenue(const RevenueModel&) {
  Init();
  WarnNotImplemented();
}

event_server::EventData CustomServerAnalyticsService::Record(const std::string& eventName,
                                                             const std::string& data) {
  auto& dataManager = *foundation::FoundationServices::DataManager();
  // A report may be the first to need the player data, so it is initialized before the unique id
  // is read.
  if (!dataManager.Initialized()) dataManager.Initialize();
  return {eventName, dataManager.PlayerUniqueId(), data};
}

}  // namespace online
