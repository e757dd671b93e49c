#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "online/analytics/i_analytics_service.h"
#include "online/analytics/revenue_model.h"

namespace online {

// The one door to the analytics services. Every call names the service class it is meant for; there is
// no fan-out unless a ...ToAll operation is asked for. A failure of a report (no such service, an error
// inside the service's library) is caught and logged at information level: analytics never break a flow.
class AnalyticsWrapper {
 public:
  using Entry = std::pair<std::type_index, std::shared_ptr<IAnalyticsService>>;

  // Service class → its one instance, in registration order (at most one entry per class).
  std::vector<Entry> AnalyticsServices;

  // The instance registered under T, as T (null when the instance is null). A class that is not
  // registered throws std::out_of_range.
  template <class T>
  std::shared_ptr<T> GetAnalyticsService() const {
    return std::dynamic_pointer_cast<T>(Find(typeid(T)));
  }

  template <class T>
  void SendEvent(const std::string& eventName) {
    Guarded(typeid(T), [&](IAnalyticsService& s) { s.SendEvent(eventName); });
  }
  template <class T>
  void SendDataEvent(const std::string& eventName, const std::string& data) {
    Guarded(typeid(T), [&](IAnalyticsService& s) { s.SendDataEvent(eventName, data); });
  }
  template <class T>
  void SendReplacingDataEvent(const std::string& eventName, const std::string& data) {
    Guarded(typeid(T), [&](IAnalyticsService& s) { s.SendReplacingDataEvent(eventName, data); });
  }
  template <class T>
  void SendRevenue(const RevenueModel& revenue) {
    Guarded(typeid(T), [&](IAnalyticsService& s) { s.SendRevenue(revenue); });
  }

  // Every registered service in registration order; the first failure ends the pass.
  void SendEventToAll(const std::string& eventName);
  void SendDataEventToAll(const std::string& eventName, const std::string& data);
  void SendReplacingDataEventToAll(const std::string& eventName, const std::string& data);
  void SendRevenueToAll(const RevenueModel& revenue);

 private:
  using Report = std::function<void(IAnalyticsService&)>;
  const std::shared_ptr<IAnalyticsService>& Find(std::type_index serviceClass) const;
  void Guarded(std::type_index serviceClass, const Report& report);
  void GuardedToAll(const Report& report);
};

}  // namespace online
