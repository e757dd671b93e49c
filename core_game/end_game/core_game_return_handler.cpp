/*
 * Leads a press of the return button through the exit blockers to the confirmation popup, and from
 * there to the main menu. The level keeps running while popups wait, so HasLevelEnded is asked
 * again at each stage: on the press, after the blockers, every frame while an offer is open, and
 * once more before the heart is taken. The observers hear of the loss before the popup is
 * requested.
 */
#include "core_game/end_game/core_game_return_handler.h"

#include <string>

#include "core_game/end_game/duel_win_lose_observer.h"
#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/win_streak_observer.h"
#include "core_game/end_game/yalda_observer.h"
#include "core_game/level_flow/game_state_checker.h"
#include "core_game/level_flow/level_manager.h"
#include "core_game/level_modes/level_analytics.h"
#include "core_game/level_modes/level_blockers.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/level_modes/yalda_level_generator.h"
#include "core_game/model/tile_data_model_repo.h"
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
  // The lose popup announces itself when it is requested, before the queue shows it.
  if (auto level = CoreGameServices::LevelManager())
    _onLevelLose = level->OnLevelLose.Subscribe([this] { _levelLost = true; });
}

// Polled each frame, because a win can come about while the confirmation is open. Dropping the
// reference after Close keeps the next frame from closing the same popup again.
void CoreGameReturnHandler::Update() {
  if (_offer && HasLevelEnded()) {
    _offer->Close();
    _offer = nullptr;
  }
}

// The tests run from the cheapest flag to the state checker, and the first that holds decides. A
// missing level manager or checker does not count as an end, while a missing tile model does.
bool CoreGameReturnHandler::HasLevelEnded() const {
  if (_levelLost) return true;
  // No level in play (the loader refused it): the error popup leads out, for free.
  if (auto tiles = CoreGameServices::ActiveLevelTileDataModelRepo();
      !tiles || tiles->TileStateCollection.Empty())
    return true;
  if (auto level = CoreGameServices::LevelManager();
      level && level->GameState == LevelManager::GameFlowState::Won)
    return true;
  auto checker = CoreGameServices::GameStateChecker();
  return checker && checker->IsWinPending();
}

void CoreGameReturnHandler::BackToMainMenu() {
  if (HasLevelEnded()) return;
  engine::Spawn(this, CheckForQuitBlockPopups());
}

engine::Task<> CoreGameReturnHandler::CheckForQuitBlockPopups() {
  // This mode skips the exit blockers: its own observer hears of the loss and the popup follows
  // directly, with the Yalda level as its number.
  if (IsYaldaMode()) {
    CoreGameServices::EndGameNotifier()->NotifyLose<YaldaObserver>();
    ShowLevelExitPopup(level_mode_steps::Data().YaldaLevel());
    co_return;
  }
  // The callback may run after this component is gone, so it holds a reference it can test instead
  // of a bare `this`.
  engine::Ref<CoreGameReturnHandler> self(this);
  co_await ILevelBlockers::Get().CheckBlockerOfLevelExit(
      [self] {
        if (CoreGameReturnHandler* handler = self.Get()) handler->OnCloseAll();
      },
      nullptr);
}

void CoreGameReturnHandler::OnCloseAll() {
  // An event's own exit popup may have been on screen while the level ended.
  if (HasLevelEnded()) return;
  foundation::DataManager& data = level_mode_steps::Data();
  auto& notifier = *CoreGameServices::EndGameNotifier();
  if (IsYaldaMode()) {
    notifier.NotifyLose<YaldaObserver>();
    ShowLevelExitPopup(data.YaldaLevel());
    return;
  }
  // Outside Yalda mode both of these observers are told; each call reaches only the class it
  // names.
  notifier.NotifyLose<WinStreakObserver>();
  notifier.NotifyLose<DuelWinLoseObserver>();
  ShowLevelExitPopup(data.PlayerScore());
}

void CoreGameReturnHandler::ShowLevelExitPopup(int levelNumber) {
  auto* popup = FoundationServices::PopupManager()->ShowPopup<LevelExitPopup>("LevelExitPopup");
  // With no popup there is nothing to confirm, so no heart is taken and the level goes on.
  if (!popup) return;
  // Remembered so that Update can close the popup if the level ends first.
  _offer = popup;
  engine::Ref<CoreGameReturnHandler> self(this);
  // The number is copied in when the popup is offered, so the event names the level the player was
  // asked about: 42 gives "Lvl_Leave_42".
  popup->Setup(kConfirmationText, kIconKey, [self, levelNumber] {
    // The leave step runs after the popup's exit animation; the level may have ended meanwhile.
    if (!self || self->HasLevelEnded()) return;
    FoundationServices::HeartManager()->DecreaseHeart(1);
    SendLevelEvent("Lvl_Leave_" + std::to_string(levelNumber));
    // Spawned without this component, unlike the blocker check, as the load leaves the scene the
    // component belongs to.
    engine::Spawn(FoundationServices::LoadingManager()->LoadSceneAsync(foundation::SceneType::MainMenu, false,
                                                                       0.5f, 0.5f));
  });
}

}  // namespace core_game
