/*
 * Hands the lower layers the callbacks and objects through which they reach the containers above
 * them, so they need not include those containers. WireLowerLayers only registers them; the work
 * happens later, when a layer calls back and the lambda fetches the current service from its
 * container. Because the lambdas capture nothing, one registration stays usable after a restart
 * has replaced the services.
 */
#include "app/composition/layer_wiring.h"

#include <memory>
#include <utility>

#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "core_game/level_modes/level_blockers.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/level_modes/yalda_event.h"
#include "core_game/model/game_config.h"
#include "core_game/services/core_game_services.h"
#include "foundation/clock/server_time_source.h"
#include "foundation/popups/flow_text_popup.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/rewards/coin_counters.h"
#include "foundation/services/foundation_services.h"
#include "home/core_changes/player_recent_core_changed_data_store.h"
#include "home/counters/in_shop_player_data_updater.h"
#include "home/counters/player_home_data_updater.h"
#include "home/daily_reward/daily_reward_config.h"
#include "home/lucky_plant/lucky_plant_config.h"
#include "home/main_menu/main_menu_view.h"
#include "home/referral/referral_pop_up_manager.h"
#include "home/scenario/game_scenario_manager.h"
#include "home/services/home_services.h"
#include "home/shop/shop_purchase_handler.h"
#include "home/tasks/story_services.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/events/event_popup_player.h"
#include "live_ops/events/live_ops_class_registry.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "live_ops/yalda/yalda_event_container.h"
#include "live_ops/yalda/yalda_leaderboard_controller.h"
#include "online/nakama/nakama_manager.h"
#include "online/recovery/game_recovery_manager.h"
#include "online/remote_config/remote_config_class_registry.h"
#include "platform/engine/task.h"

namespace foundation {
namespace {

// The live-ops events' popups, made on first use, as the level flows meet them.
class LiveOpsLevelBlockers : public core_game::ILevelBlockers {
 public:
  engine::Task<> CheckForStartBlock() override { return Popups().CheckForStartBlock(); }
  engine::Task<> CheckForWinBlock(Action onCheckComplete) override {
    return Popups().CheckForWinBlock(std::move(onCheckComplete));
  }
  engine::Task<> CheckForLoseBlock(Action onCheckComplete, Action onReturn) override {
    return Popups().CheckForLoseBlock(std::move(onCheckComplete), std::move(onReturn));
  }
  engine::Task<> CheckBlockerOfLevelExit(Action onCloseAll, Action onReturn) override {
    return Popups().CheckBlockerOfLevelExit(std::move(onCloseAll), std::move(onReturn));
  }

 private:
  // Each call reads the container's field: a restart replaces the live-ops services.
  static live_ops::EventPopupPlayer& Popups() {
    // Reading this field makes the app-wide services if they do not exist yet. Init runs before
    // each use of EventPopupPlayer, so it has to tolerate being called again on a container that
    // is already set up.
    live_ops::LiveOpsSubContainer& liveOps = *MainContainer::LiveOpsSubContainer();
    liveOps.Init();
    return *liveOps.EventPopupPlayer;
  }
};

}  // namespace

void WireLowerLayers() {
  // Any field of the container makes all the services.
  FoundationServices::SetOwner([] { MainContainer::LevelGenerators(); }, &MainContainer::IsCreated);
  // Any level field of the core game's container makes the first set of level services.
  core_game::CoreGameServices::SetLevelOwner([] { CoreGameContainer::LevelView(); });
  // A restart rebuilds the app-wide services first and only then resets the menu and level
  // containers. CoreGameContainer::Reset releases its assets through the current world, so a world
  // must still exist when this runs.
  online::GameRecoveryManager::SetServicesReset([] {
    MainContainer::Reset();
    MainMenuContainer::Reset();
    CoreGameContainer::Reset();
  });

  // Each call reads the container's field: a restart replaces the game-server gateway.
  ServerTimeSource::Set({
      [](float timeout) { return MainContainer::NakamaManager()->GetServerHealth(timeout); },
      [] {
        return MainContainer::NakamaManager()->CallRpcModule<ServerTimeResponse>("get_server_unix_time", "");
      },
  });

  // Each counter is a pair: the first lambda tells whether the screen's counter object is present,
  // the second updates it. The second uses the handle without asking again, so call it only after
  // the first has returned true.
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

  // Null means there is no main menu view at the moment, so whoever asks for the host must be
  // ready to get none.
  FlowTextPopup::SetHost([]() -> engine::GameObject* {
    home::MainMenuView* view = MainMenuContainer::MainMenuView().Get();
    return view ? &view->GetCanvasGroup()->gameObject() : nullptr;
  });

  // The popup manager is created before the scenario manager, so this field can still be empty
  // during creation; that counts as no scenario playing.
  PopupManagementController::SetScenarioPlaying([] {
    const auto& scenarios = MainContainer::GameScenarioManager();
    return scenarios && scenarios->IsPlayingScenario();
  });

  // The lambda returns a copy of the shared pointer, which would keep the old manager alive past a
  // restart if held, so ask again for each use.
  home::StoryServices::LinkGameScenarioManager([] { return MainContainer::GameScenarioManager(); });

  // The explicit reference return type matters: without it the lambda would return a copy of the
  // table, and generators added by the caller would be lost.
  home::HomeServices::SetLinks(
      {[]() -> home::HomeServices::LevelGeneratorTable& { return MainContainer::LevelGenerators(); },
       [] { return MainContainer::DataSendSystemManager(); }});

  // The purchase events name every live-ops event running now.
  home::ShopPurchaseHandler::SetActiveLiveOpsEvents([] {
    std::vector<std::string> trackers;
    live_ops::LiveOpsSubContainer& liveOps = *MainContainer::LiveOpsSubContainer();
    liveOps.Init();
    // Of three models, one null, one not activated and one activated with a config, only the last
    // gives an entry; with none running the list is empty.
    for (const auto& [type, model] : liveOps.EventModelCollection)
      if (model && model->hasActivated && model->config) trackers.push_back(model->config->trackerEventId);
    return trackers;
  });

  core_game::ILevelBlockers::Set(std::make_shared<LiveOpsLevelBlockers>());
  core_game::IYaldaEvent::Set(std::make_shared<live_ops::YaldaCoreGameEvent>());
  home::ReferralPopUpManager::SetYaldaLink(
      {[]() -> std::optional<int> {
         // No value means that no such event is active, which a caller can tell apart from a
         // configured reward of 0.
         auto config = live_ops::ActiveEventConfig<live_ops::YaldaEventConfig>();
         if (!config) return std::nullopt;
         return config->ReferralRewardAmount;
       },
       []() -> engine::Task<> {
         // The local variable lives in the coroutine's frame, so the awaited call goes on with the
         // controller read here even if the container's field is reassigned meanwhile.
         auto controller = live_ops::YaldaEventContainer::Storage().LeaderboardController;
         co_await controller->UpdatePlayerDataInLeaderboard(*live_ops::LoadYaldaLeaderboardConfig());
       }});
  core_game::level_mode_steps::SetPendingGainsStore(&home::PlayerRecentCoreChangedDataStore::Save);

  online::RemoteConfigClassRegistry::AddGameClasses([] {
    online::RemoteConfigClassRegistry::RegisterConfig<core_game::GameConfig>(
        "Features.CoreGame.Script.Model.GameConfig");
    online::RemoteConfigClassRegistry::RegisterConfig<home::LuckyPlantConfig>(
        home::LuckyPlantConfig::ClassName);
    online::RemoteConfigClassRegistry::RegisterConfig<home::DailyRewardConfig>(
        home::DailyRewardConfig::ClassName);
  });
  online::RemoteConfigClassRegistry::AddGameClasses(&live_ops::LiveOpsClassRegistry::RegisterGameClasses);
}

}  // namespace foundation
