#pragma once
#include <functional>
#include <string>
#include <vector>

#include "online/kpi/event_data_type.h"
#include "online/kpi/player_kpi_type.h"
#include "platform/engine/task.h"
#include "platform/services/analytics/firebase_sdk.h"

namespace online {

// Firebase events that carry a snapshot of the player's key figures as parameters. The figures are read
// when GetParameters runs, so an event shows the state at the moment its sender asked.
class DataSendSystemManager {
 public:
  using Parameter = platform::FirebaseParameter;

  DataSendSystemManager() = default;
  DataSendSystemManager(const DataSendSystemManager&) = delete;
  DataSendSystemManager& operator=(const DataSendSystemManager&) = delete;

  // The groups' parameters, group after group in the order asked (a group asked twice comes twice),
  // each in its fixed order. The player is named by the public id, never the unique id. A value outside
  // the groups throws std::out_of_range naming "playerKpiType".
  std::vector<Parameter> GetParameters(const std::vector<PlayerKpiType>& playerKpiTypes) const;

  // Through FireBaseEventSender (after Firebase's bring-up). Another destination fails the task with
  // std::out_of_range naming "eventDataType", and nothing is sent.
  engine::Task<> SendEvent(EventDataType eventDataType, std::string name, std::vector<Parameter> parameters);
  // Calls `parametersAction` first (none: no parameters).
  engine::Task<> SendEvent(EventDataType eventDataType, std::string name,
                           std::function<std::vector<Parameter>()> parametersAction);
};

}  // namespace online
