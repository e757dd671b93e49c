/*
 * Routes a report to one service or to all of them and handles errors in one place. The header's
 * templates and the ...ToAll methods wrap the service call in a lambda; Guarded or GuardedToAll
 * finds the target, runs the lambda and turns an exception into a log line. The lambdas capture
 * their arguments by reference, which holds because they run before the sending method returns.
 */
#include "online/analytics/analytics_wrapper.h"

#include "platform/engine/log.h"

namespace online {
namespace {

void LogFailure(const char* what) {
  engine::Debug::Log(std::string("Analytics report failed: ") + what);
}

// An entry may hold a null pointer; throwing here makes that a logged failure instead of a null
// dereference.
IAnalyticsService& Require(const std::shared_ptr<IAnalyticsService>& service) {
  if (!service) throw std::runtime_error("the analytics service is null");
  return *service;
}

}  // namespace

void IAnalyticsService::WarnNotImplemented() {
  engine::Debug::LogWarning("Not implemented yet");
}

const std::shared_ptr<IAnalyticsService>& AnalyticsWrapper::Find(std::type_index serviceClass) const {
  // The match is on the exact type used at registration: a service registered under its own class
  // is not found through IAnalyticsService.
  for (const auto& [registered, service] : AnalyticsServices)
    if (registered == serviceClass) return service;
  throw std::out_of_range(std::string("no analytics service is registered as ") + serviceClass.name());
}

void AnalyticsWrapper::Guarded(std::type_index serviceClass, const Report& report) {
  try {
    // The lookup is inside the try, so an unregistered class ends in the log here, while
    // GetAnalyticsService lets the same exception out.
    report(Require(Find(serviceClass)));
  } catch (const std::exception& error) {
    LogFailure(error.what());
  } catch (...) {
    LogFailure("unknown error");
  }
}

void AnalyticsWrapper::GuardedToAll(const Report& report) {
  try {
    // A copy, so a report that registers or removes a service does not upset the pass.
    auto services = AnalyticsServices;
    // The try surrounds the whole loop: with three services and a throw from the second, the third
    // gets nothing.
    for (const auto& entry : services) report(Require(entry.second));
  } catch (const std::exception& error) {
    LogFailure(error.what());
  } catch (...) {
    LogFailure("unknown error");
  }
}

void AnalyticsWrapper::SendEventToAll(const std::string& eventName) {
  GuardedToAll([&](IAnalyticsService& s) { s.SendEvent(eventName); });
}
void AnalyticsWrapper::SendDataEventToAll(const std::string& eventName, const std::string& data) {
  GuardedToAll([&](IAnalyticsService& s) { s.SendDataEvent(eventName, data); });
}
void AnalyticsWrapper::SendReplacingDataEventToAll(const std::string& eventName, const std::string& data) {
  GuardedToAll([&](IAnalyticsService& s) { s.SendReplacingDataEvent(eventName, data); });
}
void AnalyticsWrapper::SendRevenueToAll(const RevenueModel& revenue) {
  GuardedToAll([&](IAnalyticsService& s) { s.SendRevenue(revenue); });
}

}  // namespace online
