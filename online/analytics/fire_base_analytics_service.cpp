/*
 * Forwards plain event names to the Firebase SDK. Data events and revenue go no further than a
 * warning; as nothing is thrown for them, a ...ToAll pass carries on to the next service.
 */
#include "online/analytics/fire_base_analytics_service.h"

#include "platform/services/analytics/firebase_sdk.h"

namespace online {

void FireBaseAnalyticsService::SendEvent(const std::string& eventName) {
  platform::FirebaseSdk::Shared().LogEvent(eventName);
}
void FireBaseAnalyticsService::SendDataEvent(const std::string&, const std::string&) {
  WarnNotImplemented();
}
void FireBaseAnalyticsService::SendReplacingDataEvent(const std::string&, const std::string&) {
  WarnNotImplemented();
}
void FireBaseAnalyticsService::SendRevenue(const RevenueModel&) {
  WarnNotImplemented();
}

}  // namespace online
