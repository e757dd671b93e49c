/*
 * Passes events and purchases on to GameAnalyticsBaseEventSender and answers the two data
 * operations with a warning.
 */
#include "online/analytics/game_analytics_service.h"

#include "online/analytics/game_analytics_base_event_sender.h"

namespace online {

void GameAnalyticsService::SendEvent(const std::string& eventName) {
  GameAnalyticsBaseEventSender::SendEvent(eventName);
}
void GameAnalyticsService::SendDataEvent(const std::string&, const std::string&) {
  WarnNotImplemented();
}
void GameAnalyticsService::SendReplacingDataEvent(const std::string&, const std::string&) {
  WarnNotImplemented();
}
void GameAnalyticsService::SendRevenue(const RevenueModel& revenue) {
  // The braces fill GameAnalyticsRevenueModel by position, so this order must match its fields.
  // Its amount is an int: ExactRevenue, a float, would not compile here.
  GameAnalyticsBaseEventSender::SendRevenueEvent(
      {revenue.Currency, revenue.RoundRevenue, revenue.ProductId, revenue.CartType});
}

}  // namespace online
