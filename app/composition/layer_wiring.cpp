#include "app/composition/layer_wiring.h"

#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "core_game/model/game_config.h"
#include "foundation/clock/server_time_source.h"
#include "foundation/popups/flow_text_popup.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/rewards/coin_counters.h"
#include "foundation/services/foundation_services.h"
#include "home/counters/in_shop_player_data_updater.h"
#include "home/counters/player_home_data_updater.h"
#include "home/main_menu/main_menu_view.h"
#include "home/scenario/game_scenario_manager.h"
#include "online/nakama/nakama_manager.h"
#include "online/remote_config/remote_config_class_registry.h"
#include "platform/engine/task.h"

namespace foundation {

void WireLowerLayers() {
  // Any field of the container makes all the services.
  FoundationServices::SetOwner([] { MainContainer::LevelGenerators(); }, &MainContainer::IsCreated);

  // Each call reads the container's field: a restart replaces the game-server gateway.
  ServerTimeSource::Set({
      [](float timeout) { return MainContainer::NakamaManager()->GetServerHealth(timeout); },
      [] {
        return MainContainer::NakamaManager()->CallRpcModule<ServerTimeResponse>("get_server_unix_time", "");
      },
  });

  CoinCounters::Set(RewardContext::Home,
                    {[] { return MainMenuContainer::PlayerHomeDataUpdater().Get() != nullptr; },
                     [](int coins) {
                       home::PlayerHomeDataUpdater* counter =
                           MainMenuContainer::PlayerHomeDataUpdater().Get();
                       engine::Spawn(counter, counter->UpdateCoinWithAnimation(coins));
                     }});
  CoinCounters::Set(RewardContext::Shop,
                    {[] { return MainMenuContainer::InShopPlayerDataUpdater().Get() != nullptr; },
                     [](int coins) {
                       home::InShopPlayerDataUpdater* counter =
                           MainMenuContainer::InShopPlayerDataUpdater().Get();
                       engine::Spawn(counter, counter->UpdateCoins(coins));
                     }});

  FlowTextPopup::SetHost([]() -> engine::GameObject* {
    home::MainMenuView* view = MainMenuContainer::MainMenuView().Get();
    return view ? &view->GetCanvasGroup()->gameObject() : nullptr;
  });

  PopupManagementController::SetScenarioPlaying([] {
    const auto& scenarios = MainContainer::GameScenarioManager();
    return scenarios && scenarios->IsPlayingScenario();
  });

  online::RemoteConfigClassRegistry::AddGameClasses([] {
    online::RemoteConfigClassRegistry::RegisterConfig<core_game::GameConfig>(
        "Features.CoreGame.Script.Model.GameConfig");
  });
}

}  // namespace foundation
