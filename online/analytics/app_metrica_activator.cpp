/*
 * Loads the AppMetrica key from the game's assets and activates the SDK with it.
 */
#include "online/analytics/app_metrica_activator.h"

#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/analytics/app_metrica_sdk.h"

namespace online {

std::shared_ptr<const AppMetricaInGameConfig> AppMetricaActivator::_config;

void AppMetricaActivator::Activate() {
  // This comes first because the key goes into the SDK configuration below; the static pointer
  // keeps the loaded asset alive after the call.
  _config = engine::World::Current().assets().Load<AppMetricaInGameConfig>(kConfigKey);
  platform::AppMetricaConfig config;
  config.apiKey = _config->apiKey;
  config.handleFirstActivationAsUpdate = false;
  platform::AppMetricaSdk::Shared().Activate(config);
  engine::Debug::Log("✅ AppMetrica Activated!");
}

}  // namespace online
