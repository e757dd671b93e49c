/*
 * Sends plain events and revenue to Metrix through MetrixHandler and warns for data events.
 * Revenue goes out with the exact amount and the numeric currency code, not the rounded amount and
 * currency text.
 */
#include "online/analytics/metrix_analytics_service.h"

#include <array>
#include <charconv>

#include "online/analytics/metrix_handler.h"
#include "platform/engine/log.h"

namespace online {
namespace {

// The shortest text that reads back as the same float ("1.99", "50000").
std::string FloatText(float value) {
  // The shortest form of a float, with sign and exponent, fits well within 32 characters, so
  // result.ec is not checked.
  std::array<char, 32> text{};
  auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
  return std::string(text.data(), result.ptr);
}

}  // namespace

void MetrixAnalyticsService::SendEvent(const std::string& eventName) {
  MetrixHandler::SendEvent(eventName);
}
void MetrixAnalyticsService::SendDataEvent(const std::string&, const std::string&) {
  WarnNotImplemented();
}
void MetrixAnalyticsService::SendReplacingDataEvent(const std::string&, const std::string&) {
  WarnNotImplemented();
}
void MetrixAnalyticsService::SendRevenue(const RevenueModel& revenue) {
  // ProductId "coins" with CartType "shop" gives the event name "coins_shop".
  MetrixHandler::SendRevenueEvent(revenue.ProductId + "_" + revenue.CartType, revenue.ExactRevenue,
                                  revenue.CurrencyCode);
  const std::string amount = FloatText(revenue.ExactRevenue);
  // Written after the SDK call returns, so no line appears when that call throws.
  engine::Debug::Log("metrix received   " + revenue.ProductId + "   " + amount + "    " +
                     std::to_string(revenue.CurrencyCode) + "   " + amount);
}
void MetrixAnalyticsService::RegisterUser() {
  MetrixHandler::RegisterUser();
}

}  // namespace online
