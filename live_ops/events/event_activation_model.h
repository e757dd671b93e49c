#pragma once
#include <memory>

#include "live_ops/events/base_live_ops_event_config.h"

namespace live_ops {

// A loaded event.
struct EventActivationModel {
  std::shared_ptr<BaseLiveOpsEventConfig> config;
};

}  // namespace live_ops
