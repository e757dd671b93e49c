#pragma once
#include "online/analytics/i_analytics_service.h"

namespace online {

// Metrix custom events and revenue.
class MetrixAnalyticsService : public IAnalyticsService {
 public:
  void SendEvent(const std::string& eventName) override;
  void SendDataEvent(const std::string& eventName, const std::string& data) override;
  void SendReplacingDataEvent(const std::string& eventName, const std::string& data) override;
  // A revenue event named `ProductId` + "_" + `CartType` with `ExactRevenue` in `CurrencyCode`.
  void SendRevenue(const RevenueModel& revenue) override;
  // Metrix's custom user id: the player's public id. A failure is logged at information level.
  void RegisterUser();
};

}  // namespace online
