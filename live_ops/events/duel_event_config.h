#pragma once
#include <string>

#include "live_ops/events/base_live_ops_event_config.h"

namespace live_ops {

struct DuelEventConfig : BaseLiveOpsEventConfig {
  // The preference holding the running duel's participation (its end time); absent or "" while the
  // player does not take part.
  std::string participantTimerId;
  std::string botID;
};

}  // namespace live_ops
