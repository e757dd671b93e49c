#pragma once
#include <memory>

#include "online/analytics/analytics_wrapper.h"

namespace online {

// Builds the analytics facade the way start-up does (and AnalyticsManager, without the event server).
class AnalyticsServicesSetup {
 public:
  // A new wrapper with, in this order, the GameAnalytics, Firebase and Metrix services and, when asked,
  // the event-server service; stored as MainContainer's AnalyticsWrapper (replacing any earlier one);
  // then the Metrix user is registered and "Login" goes to GameAnalytics, then to Firebase.
  static std::shared_ptr<AnalyticsWrapper> HandleAnalyticsServices(bool withCustomServer);
};

}  // namespace online
