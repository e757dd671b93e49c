/*
 * Plays the main progression, where PlayerScore is the 0-based number of the level to load and a
 * win raises it by one. Initialize resets the return offers, loads the level and reports the
 * start; WinLevel stores the progress and leads through the event popups to the win popup.
 * LoseLevel offers a return to the level while offers remain and shows the lose popup after that.
 * Popup callbacks into the mode hold it weakly, so they do nothing once it is gone, and
 * weak_from_this needs the mode to be owned by a shared_ptr.
 */
#include "core_game/level_modes/score_base_level_generator.h"

#include <stdexcept>

#include "core_game/bonus/game_bonus_manager.h"
#include "core_game/end_game/duel_win_lose_observer.h"
#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/win_streak_observer.h"
#include "core_game/level_modes/level_analytics.h"
#include "core_game/level_modes/level_blockers.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/level_modes/player_recent_core_changed_data.h"
#include "core_game/model/game_config.h"
#include "core_game/popups/return_to_game_popup.h"
#include "core_game/popups/win_popup.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "online/ab_test/ab_test_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace core_game {

using foundation::FoundationServices;
using foundation::SoundType;
using namespace level_mode_steps;

namespace {

std::string Cohort() {
  return online::OnlineServices::AbTestManager()->GetCohortName();
}

ILevelBlockers& EventPopups() {
  return ILevelBlockers::Get();
}

}  // namespace

ScoreBaseLevelGenerator::ScoreBaseLevelGenerator()
    : _levelRepo(engine::World::Current().assets().Load<LevelRepo>("LevelRepo")) {}

int ScoreBaseLevelGenerator::GetLevelNumber() const {
  return Data().PlayerScore();
}

void ScoreBaseLevelGenerator::Initialize() {
  const GameConfig& config = *CoreGameServices::GameConfig();
  _remainedTryForReturnToGame = config.ReturnToGameNumber;
  const int n = Data().PlayerScore();
  // Throws for a level that cannot be played, and then the state change, the start sound, the
  // event popups and the start events below are skipped.
  LoadLevel(_levelRepo, n);
  SetGameState(LevelManager::GameFlowState::Playing);
  PlaySound(SoundType::LevelStart);
  engine::Spawn(EventPopups().CheckForStartBlock());
  Level().CachedNumberOfRevives = config.AdReturnToGameNumber;
  SendLevelEvent("Lvl_Start_" + std::to_string(n));
  SendLevelEvent("ABAD_" + Cohort() + "_Lvl_Start");
}

void ScoreBaseLevelGenerator::WinLevel() {
  engine::Debug::Log("Win Level");
  PlaySound(SoundType::LevelWin);
  // Listeners run while GameState and PlayerScore still have their values from before the win.
  Level().OnLevelWin.Invoke();
  Level().OnGameFinished.Invoke();
  SetGameState(LevelManager::GameFlowState::Won);
  foundation::DataManager& data = Data();
  // Read before the raise so the events name the level just won: with n at 12 the score becomes 13
  // and Lvl_Win_12 is sent.
  const int n = data.PlayerScore();
  {
    foundation::PrefManager::Transaction win;
    data.SetPlayerScore(n + 1);
    ApplyStarData(ActiveLevelTag());
    CoreGameServices::GameBonusManager()->ApplyBonuses();
    // Saved after ApplyStarData has set the star gain; an earlier save would store gains without
    // it.
    SavePendingGains();
  }
  std::weak_ptr<ScoreBaseLevelGenerator> self = weak_from_this();
  engine::Spawn(EventPopups().CheckForWinBlock([self] {
    if (auto mode = self.lock()) mode->ShowWinPopup();
  }));
  SendLevelEvent("Lvl_Win_" + std::to_string(n));
  SendLevelEvent("ABAD_" + Cohort() + "_Lvl_Win");
  BackUp();
}

void ScoreBaseLevelGenerator::ApplyStarData(LevelTag tag) {
  PlayerRecentCoreChangedData& gains = PendingGains();
  gains.HasChanged = true;
  PlaySound(SoundType::DecorGotStar);
  const StarReward reward = StarRewardOf(tag);
  // Only the pending gain is set here; PlayerStar is not written, unlike in
  // LevelManager::ApplyStarData.
  gains.Star = reward.stars;
  foundation::DataManager& data = Data();
  data.SetTournamentCurrency(data.TournamentCurrency() + reward.tournamentCurrency);
}

void ScoreBaseLevelGenerator::ShowWinPopup() {
  auto* popup = FoundationServices::PopupManager()->ShowPopup<WinPopup>("WinPopup");
  if (!popup) return;
  std::weak_ptr<ScoreBaseLevelGenerator> self = weak_from_this();
  // Wraps a member function into a callback that locks the weak pointer first, in case the popup
  // outlives the mode.
  auto call = [self](void (ScoreBaseLevelGenerator::*member)()) {
    return [self, member] {
      if (auto mode = self.lock()) ((*mode).*member)();
    };
  };
  popup->Setup(call(&ScoreBaseLevelGenerator::WinNotify), call(&ScoreBaseLevelGenerator::AdClickEvent),
               call(&ScoreBaseLevelGenerator::AdRewardedEvent));
}

void ScoreBaseLevelGenerator::LoseLevel() {
  SetGameState(LevelManager::GameFlowState::Lost);
  PlaySound(SoundType::LevelLose);
  const int n = Data().PlayerScore();
  // With ReturnToGameNumber 2, the first two losses offer a return and the third ends the level.
  if (_remainedTryForReturnToGame <= 0) {
    FoundationServices::PopupManager()->ShowPopup("LosePopup");
    Level().OnGameFinished.Invoke();
    SendLevelEvent("Lvl_Lose_" + std::to_string(n));
    BackUp();
    return;
  }
  ShowReturnToGamePopup();
  // Counted here and not in ShowReturnToGamePopup, so OnLoseCheck can show the offer again for
  // free.
  --_remainedTryForReturnToGame;
}

void ScoreBaseLevelGenerator::ShowReturnToGamePopup() {
  auto* popup = FoundationServices::PopupManager()->ShowPopup<ReturnToGamePopup>("ReturnToGamePopup");
  if (!popup) return;
  std::weak_ptr<ScoreBaseLevelGenerator> self = weak_from_this();
  auto call = [self](void (ScoreBaseLevelGenerator::*member)()) {
    return [self, member] {
      if (auto mode = self.lock()) ((*mode).*member)();
    };
  };
  popup->Setup(call(&ScoreBaseLevelGenerator::OnLoseCheck), call(&ScoreBaseLevelGenerator::OnAddPass),
               call(&ScoreBaseLevelGenerator::OnDoPurchaseCheck),
               call(&ScoreBaseLevelGenerator::OnAdvComplete));
}

void ScoreBaseLevelGenerator::OnLoseCheck() {
  std::weak_ptr<ScoreBaseLevelGenerator> self = weak_from_this();
  // The first callback needs nothing of the mode, so it works even after the mode is gone.
  engine::Spawn(EventPopups().CheckForLoseBlock(
      [] { FoundationServices::PopupManager()->ShowPopup("LosePopup"); },
      // Back into the level from a blocker: the offer again, without using one up.
      [self] {
        if (auto mode = self.lock()) mode->ShowReturnToGamePopup();
      }));
}

void ScoreBaseLevelGenerator::OnAddPass() {
  // A score of 50 sends AD_Revive_2.
  SendLevelEvent("AD_Revive_" + AdBucket(Data().PlayerScore()));
}

void ScoreBaseLevelGenerator::OnDoPurchaseCheck() {
  SendLevelEvent("Lvl_CoinRevive_" + std::to_string(Data().PlayerScore()));
}

void ScoreBaseLevelGenerator::OnAdvComplete() {
  SendLevelEvent("AD_Revive_success_" + AdBucket(Data().PlayerScore()));
}

void ScoreBaseLevelGenerator::WinNotify() {
  auto& notifier = *CoreGameServices::EndGameNotifier();
  notifier.NotifyWin<WinStreakObserver>();
  notifier.NotifyWin<DuelWinLoseObserver>();
}

void ScoreBaseLevelGenerator::AdClickEvent() {
  // WinLevel has already raised the score when the win popup calls this, so the bucket is that of
  // the next level: after winning level 49 it is 2.
  SendLevelEvent("AD_WinBonusCoin_R" + AdBucket(Data().PlayerScore()));
}

void ScoreBaseLevelGenerator::AdRewardedEvent() {
  SendLevelEvent("AD_WinBonusCoin_success_" + AdBucket(Data().PlayerScore()));
}

}  // namespace core_game
