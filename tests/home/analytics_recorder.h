#pragma once
// Analytics services that write every report, as text, into one list.
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/composition/main_container.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/custom_server_analytics_service.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/analytics/i_analytics_service.h"
#include "online/analytics/metrix_analytics_service.h"

namespace home_test {

// Every report of one analytics service, as text: "<service> event <name>" and the like.
struct Recorder : online::IAnalyticsService {
  explicit Recorder(std::vector<std::string>* sink, std::string name) : sink(sink), name(std::move(name)) {}
  void SendEvent(const std::string& e) override { sink->push_back(name + " event " + e); }
  void SendDataEvent(const std::string& e, const std::string& d) override {
    sink->push_back(name + " data " + e + " " + d);
  }
  void SendReplacingDataEvent(const std::string& e, const std::string& d) override {
    sink->push_back(name + " replacing " + e + " " + d);
  }
  void SendRevenue(const online::RevenueModel& r) override {
    sink->push_back(name + " revenue " + r.ProductId + " " + std::to_string(r.RoundRevenue) + " " +
                    r.Currency);
  }
  std::vector<std::string>* sink;
  std::string name;
};

// The four services ("GA", "Firebase", "Metrix", "EventServer") as the app's analytics, reporting into
// `reports`.
inline void InstallAnalyticsRecorders(std::vector<std::string>* reports) {
  auto analytics = std::make_shared<online::AnalyticsWrapper>();
  auto add = [&](std::type_index type, const char* name) {
    analytics->AnalyticsServices.emplace_back(type, std::make_shared<Recorder>(reports, name));
  };
  add(typeid(online::GameAnalyticsService), "GA");
  add(typeid(online::FireBaseAnalyticsService), "Firebase");
  add(typeid(online::MetrixAnalyticsService), "Metrix");
  add(typeid(online::CustomServerAnalyticsService), "EventServer");
  foundation::MainContainer::AnalyticsWrapper() = analytics;
}

}  // namespace home_test
