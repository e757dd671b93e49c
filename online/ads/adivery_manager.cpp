/*
 * Loads the settings once, then gives the library the application id before the factory prepares a
 * placement and adds its listener.
 */
#include "online/ads/adivery_manager.h"

#include "platform/engine/assets.h"
#include "platform/engine/world.h"
#include "platform/services/ads/adivery_sdk.h"

namespace online {

AdiveryManager::AdiveryManager()
    : _config(engine::World::Current().assets().Load<AdiveryConfig>("AdiveryConfig")),
      _factory(std::make_unique<AdiveryFactory>()) {
  platform::AdiverySdk::Shared().Configure(_config->AppId());
  _factory->Initialize(*_config);
}

}  // namespace online
