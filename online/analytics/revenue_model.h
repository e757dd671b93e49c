#pragma once
#include <string>

namespace online {

// One purchase's revenue, filled by the shop once for GameAnalytics and Firebase and once for Metrix.
struct RevenueModel {
  int RoundRevenue = 0;    // whole amount, for GameAnalytics' business event
  float ExactRevenue = 0;  // exact amount, for Metrix
  int CurrencyCode = 0;    // Metrix's currency code
  std::string Currency;    // currency code text, for GameAnalytics
  std::string ProductId;
  std::string CartType;  // the cart or store label
};

}  // namespace online
