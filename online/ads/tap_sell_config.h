#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// The TapSell account's rewarded-video zone and application key. Settings, never logged.
struct TapSellConfig {
  std::string zoneId;
  std::string key;
};
KASHI_JSON_RECORD(TapSellConfig, zoneId, key)

}  // namespace online
