#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// "AppMetricaInGameConfig": the AppMetrica application key.
struct AppMetricaInGameConfig {
  std::string apiKey;
};
KASHI_JSON_RECORD(AppMetricaInGameConfig, apiKey)

}  // namespace online
