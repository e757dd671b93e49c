#pragma once
#include <memory>

#include "home/main_menu/menu_page_btn_view_table.h"
#include "platform/engine/game_object.h"

namespace foundation {
class HeartView;
class VisualEffectPlayer;
}  // namespace foundation
namespace home {
class DailyRewardLogic;
class GameTaskManager;
class GameTaskScenarioManager;
class GameTaskScenarioPlayer;
class GiftCodeContainer;
class InShopPlayerDataUpdater;
class MainMenuManager;
class MainMenuScrollObserver;
class MainMenuView;
class PlayerHomeDataUpdater;
class ShopPurchaseHandler;
class TaskPlayer;
}  // namespace home
namespace live_ops {
class GlobalLeaderboardTab;
class LeaderboardController;
class LeaderboardHandler;
class LeaderboardManager;
class TournamentLeaderboardTab;
}  // namespace live_ops
namespace online {
class GameRecoveryManager;
class PhoneAuthenticationContainer;
class UpdateRewardEvaluator;
}  // namespace online

namespace foundation {

// The main-menu scene's services, and the component (created first in that scene) that makes them.
// Its static fields are read directly by the scene's code; fields that point at scene objects are
// handles, so once the main menu is unloaded they read as absent. Services are made afresh each time
// the main menu is created.
class MainMenuContainer : public engine::Component {
 public:
  using MenuPageBtnViewTable = home::MenuPageBtnViewTable;

  // Designer-wired.
  engine::Ref<home::MainMenuView> _mainMenuView;
  engine::Ref<foundation::VisualEffectPlayer> _visualEffectPlayer;
  engine::Ref<home::TaskPlayer> _taskPlayer;
  engine::Ref<home::GameTaskScenarioPlayer> _gameTaskScenarioPlayer;

  // Null before the main menu is first created and after Reset.
  static std::shared_ptr<MenuPageBtnViewTable>& MenuPageBtnViewCollection();
  static engine::Ref<home::MainMenuView>& MainMenuView();
  static engine::Ref<home::TaskPlayer>& TaskPlayer();
  static engine::Ref<home::GameTaskScenarioPlayer>& GameTaskScenarioPlayer();
  static engine::Ref<home::PlayerHomeDataUpdater>& PlayerHomeDataUpdater();
  static engine::Ref<home::InShopPlayerDataUpdater>& InShopPlayerDataUpdater();
  static engine::Ref<live_ops::GlobalLeaderboardTab>& GlobalLeaderboardTab();
  static engine::Ref<live_ops::TournamentLeaderboardTab>& TournamentLeaderboardTab();
  static engine::Ref<live_ops::LeaderboardHandler>& LeaderboardHandler();
  static engine::Ref<foundation::HeartView>& HeartView();
  static std::shared_ptr<home::GiftCodeContainer>& GiftCodeContainer();
  static std::shared_ptr<home::MainMenuManager>& MainMenuManager();
  static std::shared_ptr<home::GameTaskManager>& GameTaskManager();
  static std::shared_ptr<home::GameTaskScenarioManager>& GameTaskScenarioManager();
  static std::shared_ptr<live_ops::LeaderboardManager>& LeaderboardManager();
  static std::shared_ptr<live_ops::LeaderboardController>& LeaderboardController();
  static std::shared_ptr<online::GameRecoveryManager>& GameRecoveryManager();
  static std::shared_ptr<home::DailyRewardLogic>& DailyRewardLogic();
  static std::shared_ptr<online::UpdateRewardEvaluator>& UpdateRewardEvaluator();
  static engine::Ref<home::ShopPurchaseHandler>& ShopPurchaseHandler();
  static std::shared_ptr<home::MainMenuScrollObserver>& MainMenuScrollObserver();
  static std::shared_ptr<online::PhoneAuthenticationContainer>& PhoneAuthenticationContainer();

  // The restart's reset: clears the views, the page-button table, the home counters, the leaderboard
  // handler and the menu's managers; the other fields keep their values until the main menu is next
  // created.
  static void Reset();
  // Every field back to empty, as in a new process.
  static void ResetForTests();

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct Fields;
  static Fields& Statics();
  static std::unique_ptr<Fields> _fields;
};

}  // namespace foundation
