#pragma once
#include <memory>

#include "online/analytics/app_metrica_in_game_config.h"

namespace online {

// Starts AppMetrica with the configured key; nothing else is ever sent to it.
class AppMetricaActivator {
 public:
  static constexpr const char* kConfigKey = "AppMetricaInGameConfig";

  // Loads the configuration (blocking), activates AppMetrica (a first activation is not an update) and
  // logs "✅ AppMetrica Activated!".
  static void Activate();
  static bool IsFirstLaunch() { return true; }

 private:
  static std::shared_ptr<const AppMetricaInGameConfig> _config;
};

}  // namespace online
