#pragma once
#include "online/analytics/i_analytics_service.h"

namespace online {

// Firebase Analytics events without parameters, sent whether or not Firebase has been brought up yet.
class FireBaseAnalyticsService : public IAnalyticsService {
 public:
  void SendEvent(const std::string& eventName) override;
  void SendDataEvent(const std::string& eventName, const std::string& data) override;
  void SendReplacingDataEvent(const std::string& eventName, const std::string& data) override;
  void SendRevenue(const RevenueModel& revenue) override;
};

}  // namespace online
