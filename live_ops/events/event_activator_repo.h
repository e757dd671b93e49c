#pragma once
#include <string>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"

namespace live_ops {

// One event the game knows: the class that loads its configuration, and the key that loader is given.
struct EventConfigLoaderPairedData {
  std::string EventConfigLoader;
  std::string EventConfigDefaultKey;
};
KASHI_JSON_RECORD(EventConfigLoaderPairedData, EventConfigLoader, EventConfigDefaultKey)

// The asset "EventActivatorRepo": every event, in the order they are examined.
struct EventActivatorRepo {
  std::vector<EventConfigLoaderPairedData> EventConfigLoaderCollection;
};
KASHI_JSON_RECORD(EventActivatorRepo, EventConfigLoaderCollection)

}  // namespace live_ops
