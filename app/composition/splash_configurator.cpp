#include "app/composition/splash_configurator.h"

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/device_identifier.h"
#include "online/ads/tap_sell_handler.h"

namespace foundation {

// The device's identifier is kept as the unique id the first time the game starts, so the device logs in
// to the same server account on every later start; an id stored already (a phone log-in's, a restore's)
// stays.
void IdSetter::SetId() {
  DataManager& data = *MainContainer::DataManager();
  data.Initialize();
  if (data.HasStoredUniqueId()) return;
  const std::string deviceId = DeviceIdentifier::Get();
  if (!deviceId.empty()) data.SetPlayerUniqueId(deviceId);
}

void SplashConfigurator::DoConfig() {
  IdSetter::SetId();
  DoTapSellInit();
}

void SplashConfigurator::DoTapSellInit() {
  online::TapSellHandler::Init();
}

}  // namespace foundation
