#pragma once
#include <memory>
#include <string>

#include "live_ops/events/base_live_ops_event_config.h"
#include "platform/engine/task.h"

namespace live_ops {

// Loads one event's configuration. Implementations are named by the registry asset and made through
// the class registry (LiveOpsClassRegistry), so each has a default constructor.
class IEventConfigLoader {
 public:
  virtual ~IEventConfigLoader() = default;
  // Null when the event has no configuration to give.
  virtual engine::Task<std::shared_ptr<BaseLiveOpsEventConfig>> LoadConfig(std::string defaultKey) = 0;
};

}  // namespace live_ops
