#pragma once
#include <memory>

#include "online/analytics/i_analytics_service.h"
#include "online/event_server/data_event_manager.h"

namespace online {

// Data events to the maker's own event server, as records of the player (by unique id: the server is
// the game's own, reached over verified TLS). The client is made on the first report and kept.
class CustomServerAnalyticsService : public IAnalyticsService {
 public:
  // Made by Init.
  std::unique_ptr<event_server::DataEventManager> DataEventManager;

  void Init();
  void SendEvent(const std::string& eventName) override;
  // A repeating record: event id = the name, user id = the player's unique id, data = `data`.
  void SendDataEvent(const std::string& eventName, const std::string& data) override;
  // The same as a replacing record.
  void SendReplacingDataEvent(const std::string& eventName, const std::string& data) override;
  void SendRevenue(const RevenueModel& revenue) override;

 private:
  static event_server::EventData Record(const std::string& eventName, const std::string& data);
  bool _initialized = false;
};

}  // namespace online
