#pragma once

namespace online {

// Sends player KPI events. Minimal for now: holds its place in MainContainer's creation order; sends nothing
// yet.
class DataSendSystemManager {
 public:
  DataSendSystemManager() = default;
  DataSendSystemManager(const DataSendSystemManager&) = delete;
  DataSendSystemManager& operator=(const DataSendSystemManager&) = delete;
};

}  // namespace online
