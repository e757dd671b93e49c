#pragma once
#include <cstdint>
#include <memory>

#include "live_ops/events/base_live_ops_event_config.h"

namespace live_ops {

// The run-time state of one active event. The configuration is the loaded one, shared.
struct EventActivationModel {
  bool hasActivated = false;
  bool hasStarted = false;
  // Local-clock ticks.
  int64_t StartTime = 0;
  std::shared_ptr<BaseLiveOpsEventConfig> config;
};

}  // namespace live_ops
