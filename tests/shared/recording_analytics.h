#pragma once
// An analytics service that keeps the bare names of the events it was sent, for tests of the features
// that report them.
#include <algorithm>
#include <string>
#include <vector>

#include "online/analytics/i_analytics_service.h"

namespace shared_test {

class RecordingAnalytics : public online::IAnalyticsService {
 public:
  void SendEvent(const std::string& eventName) override { events.push_back(eventName); }
  void SendDataEvent(const std::string&, const std::string&) override {}
  void SendReplacingDataEvent(const std::string&, const std::string&) override {}
  void SendRevenue(const online::RevenueModel&) override {}
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }
  bool Has(const std::string& name) const { return Count(name) > 0; }
  std::vector<std::string> events;
};

}  // namespace shared_test
