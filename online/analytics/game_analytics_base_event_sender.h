/*
 * Offers GameAnalytics design and business events as static calls that need no object.
 */
#pragma once
#include <string>

#include "online/analytics/game_analytics_revenue_model.h"

namespace online {

// GameAnalytics' two kinds of report.
class GameAnalyticsBaseEventSender {
 public:
  // Item type passed with the business events sent from here.
  static constexpr const char* kItemType = "IAP";

  static void SendEvent(const std::string& name);
  static void SendRevenueEvent(const GameAnalyticsRevenueModel& revenue);
};

}  // namespace online
