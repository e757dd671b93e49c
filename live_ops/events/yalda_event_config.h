#pragma once
#include "live_ops/events/base_live_ops_event_config.h"

namespace live_ops {

// The seasonal event. The core game reads the event currency a won level earns, by the level's
// difficulty; the values here stand until the event's configuration is loaded.
struct YaldaEventConfig : BaseLiveOpsEventConfig {
  int NormalLevelScore = 1;
  int HardLevelScore = 3;
  int VeryHardLevelScore = 5;
  int ExtraHardLevelScore = 7;
};

}  // namespace live_ops
