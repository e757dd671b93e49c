#include "core_game/end_game/core_game_return_handler.h"

#include <string>

#include "core_game/end_game/duel_win_lose_observer.h"
#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/win_streak_observer.h"
#include "core_game/end_game/yalda_observer.h"
#include "core_game/level_modes/level_analytics.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/level_modes/yalda_level_generator.h"
#include "core_game/popups/level_exit_popup.h"
#include "app/composition/main_container.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/event_popup_player.h"
#include "platform/engine/ui/button.h"

namespace core_game {

using foundation::MainContainer;

void CoreGameReturnHandler::Awake() {
  if (auto* b = button.Get()) b->onClick.AddListener([this] { BackToMainMenu(); });
}

void CoreGameReturnHandler::BackToMainMenu() {
  engine::Spawn(this, CheckForQuitBlockPopups());
}

engine::Task<> CoreGameReturnHandler::CheckForQuitBlockPopups() {
  if (IsYaldaMode()) {
    MainContainer::EndGameNotifier()->NotifyLose<YaldaObserver>();
    ShowLevelExitPopup(level_mode_steps::Data().YaldaLevel());
    co_return;
  }
  auto& liveOps = *MainContainer::LiveOpsSubContainer();
  liveOps.Init();
  co_await liveOps.EventPopupPlayer->CheckBlockerOfLevelExit(&CoreGameReturnHandler::OnCloseAll, nullptr);
}

void CoreGameReturnHandler::OnCloseAll() {
  foundation::DataManager& data = level_mode_steps::Data();
  auto& notifier = *MainContainer::EndGameNotifier();
  if (IsYaldaMode()) {
    notifier.NotifyLose<YaldaObserver>();
    ShowLevelExitPopup(data.YaldaLevel());
    return;
  }
  notifier.NotifyLose<WinStreakObserver>();
  notifier.NotifyLose<DuelWinLoseObserver>();
  ShowLevelExitPopup(data.PlayerScore());
}

void CoreGameReturnHandler::ShowLevelExitPopup(int levelNumber) {
  auto* popup = MainContainer::PopupManager()->ShowPopup<LevelExitPopup>("LevelExitPopup");
  if (!popup) return;
  popup->Setup(kConfirmationText, kIconKey, [levelNumber] {
    MainContainer::HeartManager()->DecreaseHeart(1);
    SendLevelEvent("Lvl_Leave_" + std::to_string(levelNumber));
    engine::Spawn(
        MainContainer::LoadingManager()->LoadSceneAsync(foundation::SceneType::MainMenu, false, 0.5f, 0.5f));
  });
}

}  // namespace core_game
