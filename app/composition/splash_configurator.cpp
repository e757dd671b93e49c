#include "app/composition/splash_configurator.h"

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "online/ads/tap_sell_handler.h"

namespace foundation {

// Nothing is stored here: the read already falls back to the device's identifier, so storing it when the
// id reads as empty could only ever store an empty id.
void IdSetter::SetId() {
  MainContainer::DataManager()->Initialize();
}

void SplashConfigurator::DoConfig() {
  IdSetter::SetId();
  DoTapSellInit();
}

void SplashConfigurator::DoTapSellInit() {
  online::TapSellHandler::Init();
}

}  // namespace foundation
