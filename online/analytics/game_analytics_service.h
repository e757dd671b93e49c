#pragma once
#include "online/analytics/i_analytics_service.h"

namespace online {

// Design events and business events to GameAnalytics.
class GameAnalyticsService : public IAnalyticsService {
 public:
  void SendEvent(const std::string& eventName) override;
  void SendDataEvent(const std::string& eventName, const std::string& data) override;
  void SendReplacingDataEvent(const std::string& eventName, const std::string& data) override;
  // A business event: `Currency`, `RoundRevenue`, item type "IAP", `ProductId`, `CartType`.
  void SendRevenue(const RevenueModel& revenue) override;
};

}  // namespace online
