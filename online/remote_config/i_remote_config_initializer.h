#pragma once
#include "platform/engine/task.h"

namespace online {

// Whoever starts the run's fetch pass, with its own answer on the server's health.
class IRemoteConfigInitializer {
 public:
  virtual ~IRemoteConfigInitializer() = default;
  virtual engine::Task<> FetchAllRemoteConfigData() = 0;
};

}  // namespace online
