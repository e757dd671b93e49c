#include "core_game/end_game/core_game_return_handler.h"

#include <string>

#include "core_game/end_game/duel_win_lose_observer.h"
#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/win_streak_observer.h"
#include "core_game/end_game/yalda_observer.h"
#include "core_game/level_modes/level_analytics.h"
#include "core_game/level_modes/level_blockers.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/level_modes/yalda_level_generator.h"
#include "core_game/popups/level_exit_popup.h"
#include "core_game/services/core_game_services.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/ui/button.h"

namespace core_game {

using foundation::FoundationServices;

void CoreGameReturnHandler::Awake() {
  if (auto* b = button.Get()) b->onClick.AddListener([this] { BackToMainMenu(); });
}

void CoreGameReturnHandler::BackToMainMenu() {
  engine::Spawn(this, CheckForQuitBlockPopups());
}

engine::Task<> CoreGameReturnHandler::CheckForQuitBlockPopups() {
  if (IsYaldaMode()) {
    CoreGameServices::EndGameNotifier()->NotifyLose<YaldaObserver>();
    ShowLevelExitPopup(level_mode_steps::Data().YaldaLevel());
    co_return;
  }
  co_await ILevelBlockers::Get().CheckBlockerOfLevelExit(&CoreGameReturnHandler::OnCloseAll, nullptr);
}

void CoreGameReturnHandler::OnCloseAll() {
  foundation::DataManager& data = level_mode_steps::Data();
  auto& notifier = *CoreGameServices::EndGameNotifier();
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
  auto* popup = FoundationServices::PopupManager()->ShowPopup<LevelExitPopup>("LevelExitPopup");
  if (!popup) return;
  popup->Setup(kConfirmationText, kIconKey, [levelNumber] {
    FoundationServices::HeartManager()->DecreaseHeart(1);
    SendLevelEvent("Lvl_Leave_" + std::to_string(levelNumber));
    engine::Spawn(FoundationServices::LoadingManager()->LoadSceneAsync(foundation::SceneType::MainMenu, false,
                                                                       0.5f, 0.5f));
  });
}

}  // namespace core_game
