/*
 * Builds the main menu's services when its scene wakes and hands out references to them through
 * static accessors. Most of what it hands out lives in the storages of the home, story,
 * leaderboard, online and foundation services; the daily-reward logic and the update-reward
 * evaluator sit in the container's own Fields. Awake fills many of those places, Start runs the
 * evaluator, and the two resets empty them to different depths. Statics makes Fields on demand and
 * ties them to the current world.
 */
#include "app/composition/main_menu_container.h"

#include <cstdint>

#include "app/composition/main_container.h"
#include "foundation/services/foundation_services.h"
#include "foundation/startup/screen_configurator.h"
#include "home/daily_reward/daily_reward_logic.h"
#include "home/gift_code/gift_code_container.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/main_menu/main_menu_scroll_observer.h"
#include "home/services/home_services.h"
#include "home/tasks/game_task_manager.h"
#include "home/tasks/game_task_scenario_manager.h"
#include "home/tasks/story_services.h"
#include "live_ops/leaderboard/leaderboard_controller.h"
#include "live_ops/leaderboard/leaderboard_manager.h"
#include "live_ops/leaderboard/leaderboard_services.h"
#include "online/phone_auth/phone_authentication_container.h"
#include "online/recovery/game_recovery_manager.h"
#include "online/services/online_services.h"
#include "online/update/update_reward_evaluator.h"
#include "platform/engine/world.h"

namespace foundation {

// The two services this container stores itself; a set is thrown away and remade as a whole.
struct MainMenuContainer::Fields {
  std::shared_ptr<home::DailyRewardLogic> dailyRewardLogic;
  std::shared_ptr<online::UpdateRewardEvaluator> updateRewardEvaluator;
  // Which set of fields this is, so that a world's teardown only empties the set it saw made.
  uint64_t generation = 0;
};

std::unique_ptr<MainMenuContainer::Fields> MainMenuContainer::_fields;

MainMenuContainer::Fields& MainMenuContainer::Statics() {
  // Raised before use, so the first set is number 1 and the next one made in this process is
  // number 2; no two sets share a number.
  static uint64_t generations = 0;
  // Only the call that makes a set registers a teardown hook. If no world is current at that
  // moment, the set has no hook, since later calls find it present and skip this block.
  if (!_fields) {
    _fields = std::make_unique<Fields>();
    const uint64_t generation = _fields->generation = ++generations;
    // Nothing here may outlive the world the scene objects and services belong to.
    if (engine::World* world = engine::World::TryCurrent())
      world->OnTeardown([generation] {
        // The callback may run after its set is gone. If set 1 was emptied by ResetForTests and
        // set 2 made since, 1 does not match 2 and the newer set is left alone; with no set at
        // all, the null test stops it first.
        if (_fields && _fields->generation == generation) ResetForTests();
      });
  }
  return *_fields;
}

void MainMenuContainer::Awake() {
  MainMenuConfigurator::DoConfig();
  Fields& f = Statics();
  home::HomeServices::Fields& h = home::HomeServices::Storage();
  h.mainMenuView = _mainMenuView;
  home::StoryServices::Fields& story = home::StoryServices::Storage();
  story.taskPlayer = _taskPlayer;
  story.gameTaskScenarioPlayer = _gameTaskScenarioPlayer;
  h.menuPageBtnViewCollection = std::make_shared<MenuPageBtnViewTable>();
  // make_shared finishes before the assignment lets go of the old object, so while a constructor
  // here runs, its own slot still holds the previous menu's service, or null if there was none.
  h.mainMenuManager = std::make_shared<home::MainMenuManager>();
  h.mainMenuManager->view = _mainMenuView;
  // Both point at one table, so Reset can empty the one the manager holds by clearing the shared
  // one.
  h.mainMenuManager->menuPageBtnViews = h.menuPageBtnViewCollection;
  story.gameTaskManager = std::make_shared<home::GameTaskManager>();
  story.gameTaskScenarioManager = std::make_shared<home::GameTaskScenarioManager>();
  live_ops::LeaderboardServices::Fields& boards = live_ops::LeaderboardServices::Storage();
  boards.leaderboardController = std::make_shared<live_ops::LeaderboardController>();
  boards.leaderboardManager = std::make_shared<live_ops::LeaderboardManager>();
  online::OnlineServices::Storage().gameRecoveryManager = std::make_shared<online::GameRecoveryManager>();
  f.dailyRewardLogic = std::make_shared<home::DailyRewardLogic>(&gameObject());
  f.updateRewardEvaluator = std::make_shared<online::UpdateRewardEvaluator>();
  h.giftCodeContainer = std::make_shared<home::GiftCodeContainer>();
  h.mainMenuScrollObserver = std::make_shared<home::MainMenuScrollObserver>();
  online::OnlineServices::Storage().phoneAuthenticationContainer =
      std::make_shared<online::PhoneAuthenticationContainer>();
  MainContainer::VisualEffectPlayer() = _visualEffectPlayer;
}

// Runs the evaluator that Awake made. If the set was thrown away in between, Statics makes an
// empty one, the pointer is null and nothing is evaluated.
void MainMenuContainer::Start() {
  if (auto& evaluator = Statics().updateRewardEvaluator) evaluator->Evaluate();
}

// Works on the shared storages alone and does not call Statics, so it makes no set of fields and
// leaves an existing one untouched. The gift-code container and the scroll observer also stay
// until Awake replaces them.
void MainMenuContainer::Reset() {
  home::HomeServices::Fields& h = home::HomeServices::Storage();
  h.mainMenuView.Reset();
  home::StoryServices::Fields& story = home::StoryServices::Storage();
  story.taskPlayer.Reset();
  story.gameTaskScenarioPlayer.Reset();
  // Emptied before it is let go, because another holder of the pointer would otherwise keep a
  // table full of the old scene's buttons. There is no table before the first Awake or on a second
  // reset in a row.
  if (h.menuPageBtnViewCollection) h.menuPageBtnViewCollection->clear();
  h.menuPageBtnViewCollection.reset();
  home::HomeServices::Storage().playerHomeDataUpdater.Reset();
  live_ops::LeaderboardServices::Fields& boards = live_ops::LeaderboardServices::Storage();
  boards.leaderboardHandler.Reset();
  h.mainMenuManager.reset();
  story.gameTaskManager.reset();
  story.gameTaskScenarioManager.reset();
  boards.leaderboardManager.reset();
  boards.leaderboardController.reset();
  online::OnlineServices::Storage().gameRecoveryManager.reset();
  online::OnlineServices::Storage().phoneAuthenticationContainer.reset();
}

void MainMenuContainer::ResetForTests() {
  // In the reverse of the order the container declares its fields, with those the lower layers keep.
  std::unique_ptr<Fields> gone = std::move(_fields);
  online::OnlineServices::Fields& lower = online::OnlineServices::Storage();
  lower.phoneAuthenticationContainer.reset();
  if (gone) {
    gone->updateRewardEvaluator.reset();
    gone->dailyRewardLogic.reset();
  }
  lower.gameRecoveryManager.reset();
  gone.reset();
  // Assigning an empty value clears the whole storage in one go, the two leaderboard tabs
  // included, which Reset leaves alone.
  live_ops::LeaderboardServices::Storage() = {};
  home::StoryServices::Storage() = {};
  FoundationServices::Storage().heartView.Reset();
  home::HomeServices::Fields& h = home::HomeServices::Storage();
  h.shopPurchaseHandler.Reset();
  h.giftCodeContainer.reset();
  h.mainMenuScrollObserver.reset();
  h.mainMenuManager.reset();
  h.mainMenuView.Reset();
  h.menuPageBtnViewCollection.reset();
  h.inShopPlayerDataUpdater.Reset();
  h.playerHomeDataUpdater.Reset();
}

std::shared_ptr<MainMenuContainer::MenuPageBtnViewTable>& MainMenuContainer::MenuPageBtnViewCollection() {
  return home::HomeServices::Storage().menuPageBtnViewCollection;
}
engine::Ref<home::MainMenuView>& MainMenuContainer::MainMenuView() {
  return home::HomeServices::Storage().mainMenuView;
}
engine::Ref<home::TaskPlayer>& MainMenuContainer::TaskPlayer() {
  // Called for its effect, not its result: it makes the set, and with it the teardown hook if a
  // world is current, before the caller can store anything through the returned reference.
  Statics();
  return home::StoryServices::Storage().taskPlayer;
}
engine::Ref<home::GameTaskScenarioPlayer>& MainMenuContainer::GameTaskScenarioPlayer() {
  Statics();
  return home::StoryServices::Storage().gameTaskScenarioPlayer;
}
engine::Ref<home::PlayerHomeDataUpdater>& MainMenuContainer::PlayerHomeDataUpdater() {
  Statics();
  return home::HomeServices::Storage().playerHomeDataUpdater;
}
engine::Ref<home::InShopPlayerDataUpdater>& MainMenuContainer::InShopPlayerDataUpdater() {
  Statics();
  return home::HomeServices::Storage().inShopPlayerDataUpdater;
}
engine::Ref<live_ops::GlobalLeaderboardTab>& MainMenuContainer::GlobalLeaderboardTab() {
  return live_ops::LeaderboardServices::Storage().globalLeaderboardTab;
}
engine::Ref<live_ops::TournamentLeaderboardTab>& MainMenuContainer::TournamentLeaderboardTab() {
  return live_ops::LeaderboardServices::Storage().tournamentLeaderboardTab;
}
engine::Ref<live_ops::LeaderboardHandler>& MainMenuContainer::LeaderboardHandler() {
  return live_ops::LeaderboardServices::Storage().leaderboardHandler;
}
engine::Ref<foundation::HeartView>& MainMenuContainer::HeartView() {
  Statics();
  return FoundationServices::Storage().heartView;
}
std::shared_ptr<home::GiftCodeContainer>& MainMenuContainer::GiftCodeContainer() {
  Statics();
  return home::HomeServices::Storage().giftCodeContainer;
}
std::shared_ptr<home::MainMenuManager>& MainMenuContainer::MainMenuManager() {
  return home::HomeServices::Storage().mainMenuManager;
}
std::shared_ptr<home::GameTaskManager>& MainMenuContainer::GameTaskManager() {
  Statics();
  return home::StoryServices::Storage().gameTaskManager;
}
std::shared_ptr<home::GameTaskScenarioManager>& MainMenuContainer::GameTaskScenarioManager() {
  Statics();
  return home::StoryServices::Storage().gameTaskScenarioManager;
}
std::shared_ptr<live_ops::LeaderboardManager>& MainMenuContainer::LeaderboardManager() {
  return live_ops::LeaderboardServices::Storage().leaderboardManager;
}
std::shared_ptr<live_ops::LeaderboardController>& MainMenuContainer::LeaderboardController() {
  return live_ops::LeaderboardServices::Storage().leaderboardController;
}
std::shared_ptr<online::GameRecoveryManager>& MainMenuContainer::GameRecoveryManager() {
  Statics();
  return online::OnlineServices::Storage().gameRecoveryManager;
}
// The field sits in Fields itself, so the reference is good only as long as the set: after
// ResetForTests or the world's teardown it has to be fetched again.
std::shared_ptr<home::DailyRewardLogic>& MainMenuContainer::DailyRewardLogic() {
  return Statics().dailyRewardLogic;
}
std::shared_ptr<online::UpdateRewardEvaluator>& MainMenuContainer::UpdateRewardEvaluator() {
  return Statics().updateRewardEvaluator;
}
engine::Ref<home::ShopPurchaseHandler>& MainMenuContainer::ShopPurchaseHandler() {
  Statics();
  return home::HomeServices::Storage().shopPurchaseHandler;
}
std::shared_ptr<home::MainMenuScrollObserver>& MainMenuContainer::MainMenuScrollObserver() {
  return home::HomeServices::Storage().mainMenuScrollObserver;
}
std::shared_ptr<online::PhoneAuthenticationContainer>& MainMenuContainer::PhoneAuthenticationContainer() {
  Statics();
  return online::OnlineServices::Storage().phoneAuthenticationContainer;
}

}  // namespace foundation
