#pragma once
#include <string>

#include "online/analytics/revenue_model.h"

namespace online {

// One analytics service as the game reports to it. An operation the service does not take logs the
// warning "Not implemented yet" and returns normally.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  virtual void SendEvent(const std::string& eventName) = 0;
  virtual void SendDataEvent(const std::string& eventName, const std::string& data) = 0;
  virtual void SendReplacingDataEvent(const std::string& eventName, const std::string& data) = 0;
  virtual void SendRevenue(const RevenueModel& revenue) = 0;

 protected:
  static void WarnNotImplemented();
};

}  // namespace online
