/*
 * Carries one purchase's fields from GameAnalyticsService to GameAnalyticsBaseEventSender.
 */
#pragma once
#include <string>

namespace online {

struct GameAnalyticsRevenueModel {
  std::string Currency;
  // Whole amount, taken from RevenueModel's RoundRevenue.
  int Revenue = 0;
  std::string ProductId;
  std::string CartType;
};

}  // namespace online
