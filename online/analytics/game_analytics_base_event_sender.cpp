/*
 * Translates the game's two kinds of report into GameAnalytics SDK calls: a name becomes a design
 * event, a revenue model a business event.
 */
#include "online/analytics/game_analytics_base_event_sender.h"

#include "platform/services/analytics/game_analytics_sdk.h"

namespace online {

void GameAnalyticsBaseEventSender::SendEvent(const std::string& name) {
  platform::GameAnalyticsSdk::Shared().NewDesignEvent(name);
}

void GameAnalyticsBaseEventSender::SendRevenueEvent(const GameAnalyticsRevenueModel& revenue) {
  // Product id and cart type are neighbouring strings, so swapping them would still compile.
  platform::GameAnalyticsSdk::Shared().NewBusinessEvent(revenue.Currency, revenue.Revenue, kItemType,
                                                        revenue.ProductId, revenue.CartType);
}

}  // namespace online
