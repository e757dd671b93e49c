/*
 * Takes a level from start to win or loss, reading the level number from the player data instead
 * of keeping a copy. Initialize refills the tries and loads the level, WinLevel books the gains
 * and opens the win popup, and LoseLevel offers another try until none is left. The popups answer
 * through callbacks made by Bind, which send analytics events, notify the win or open the lose
 * popup. The tries start at zero, so a loss before Initialize goes straight to the lose popup.
 */
#include "core_game/level_modes/yalda_level_generator.h"

#include <optional>

#include "core_game/bonus/game_bonus_manager.h"
#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/yalda_observer.h"
#include "core_game/level_modes/level_analytics.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/level_modes/player_recent_core_changed_data.h"
#include "core_game/level_modes/yalda_event.h"
#include "core_game/model/game_config.h"
#include "core_game/popups/return_to_game_popup.h"
#include "core_game/popups/win_popup.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/bounded_count.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace core_game {

using foundation::FoundationServices;
using foundation::SoundType;
using namespace level_mode_steps;

namespace {

// The callback holds the mode weakly, so a popup that outlives the mode calls nothing. While a
// call runs, the locked pointer keeps the mode alive.
template <class Mode>
auto Bind(std::weak_ptr<Mode> self, void (Mode::*member)()) {
  return [self, member] {
    if (auto mode = self.lock()) ((*mode).*member)();
  };
}

}  // namespace

YaldaLevelGenerator::YaldaLevelGenerator()
    : _levelRepo(engine::World::Current().assets().Load<LevelRepo>("YaldaLevelRepo")) {}

int YaldaLevelGenerator::GetLevelNumber() const {
  return Data().YaldaLevel();
}

void YaldaLevelGenerator::Initialize() {
  const GameConfig& config = *CoreGameServices::GameConfig();
  _remainedTryForReturnToGame = config.ReturnToGameNumber;
  LoadLevel(_levelRepo, Data().YaldaLevel());
  SetGameState(LevelManager::GameFlowState::Playing);
  PlaySound(SoundType::LevelStart);
  // Set after LoadLevel, so a value left there by loading is replaced. This allowance is separate
  // from the tries counted in this class.
  Level().CachedNumberOfRevives = config.AdReturnToGameNumber;
}

void YaldaLevelGenerator::WinLevel() {
  PlaySound(SoundType::LevelWin);
  SetGameState(LevelManager::GameFlowState::Won);
  foundation::DataManager& data = Data();
  const int level = data.YaldaLevel();
  // Both values are read before anything is written: the level and the currency are stored as new
  // totals built from them.
  const int currency = data.YaldaCurrency();
  {
    // The block closes the transaction before the popup opens, so the popup appears with the new
    // level already set.
    foundation::PrefManager::Transaction win;
    data.SetYaldaLevel(level + 1);
    ApplyYaldaCurrency(ActiveLevelTag(), currency);
    CoreGameServices::GameBonusManager()->ApplyBonuses();
    SavePendingGains();
  }
  if (auto* popup = FoundationServices::PopupManager()->ShowPopup<WinPopup>("WinPopup")) {
    // weak_from_this is empty unless a shared_ptr owns the mode, and then the popup's callbacks
    // would all do nothing.
    std::weak_ptr<YaldaLevelGenerator> self = weak_from_this();
    popup->Setup(Bind(self, &YaldaLevelGenerator::WinNotify), Bind(self, &YaldaLevelGenerator::AdClickEvent),
                 Bind(self, &YaldaLevelGenerator::AdRewardedEvent));
  }
  BackUp();
}

void YaldaLevelGenerator::ApplyYaldaCurrency(LevelTag tag, int currency) {
  PendingGains().HasChanged = true;
  PlaySound(SoundType::DecorGotStar);
  // Asked at the win, not when the mode is made: the mode lives for the run, the event starts later.
  const std::optional<int> score = IYaldaEvent::Get().LevelCurrency(tag);
  // An inactive event costs the player only the currency: the raised level stays, and WinLevel
  // goes on to the bonuses and the pending gains.
  if (!score) {
    engine::Debug::LogWarning("A Yalda level was won while the event is not active: no event currency");
    return;
  }
  // With 40 held before the win and 5 earned, 45 is stored.
  Data().SetYaldaCurrency(foundation::SaturatingAdd(currency, *score));
}

void YaldaLevelGenerator::LoseLevel() {
  SetGameState(LevelManager::GameFlowState::Lost);
  PlaySound(SoundType::LevelLose);
  // With ReturnToGameNumber at 3, the first three losses offer a return and the fourth ends in the
  // lose popup.
  if (_remainedTryForReturnToGame <= 0) {
    FoundationServices::PopupManager()->ShowPopup("LosePopup");
    BackUp();
    return;
  }
  ShowReturnToGamePopup();
  // Lowered after the popup is set up, so a read of the count during that setup still includes
  // this try: 3 at the first loss.
  --_remainedTryForReturnToGame;
}

void YaldaLevelGenerator::ShowReturnToGamePopup() {
  auto* popup = FoundationServices::PopupManager()->ShowPopup<ReturnToGamePopup>("ReturnToGamePopup");
  if (!popup) return;
  std::weak_ptr<YaldaLevelGenerator> self = weak_from_this();
  popup->Setup(Bind(self, &YaldaLevelGenerator::OnLoseCheck), Bind(self, &YaldaLevelGenerator::OnAddPass),
               Bind(self, &YaldaLevelGenerator::OnDoPurchaseCheck),
               Bind(self, &YaldaLevelGenerator::OnAdvComplete));
}

void YaldaLevelGenerator::OnLoseCheck() {
  FoundationServices::PopupManager()->ShowPopup("LosePopup");
}

void YaldaLevelGenerator::WinNotify() {
  // WinLevel has already raised the stored level, so winning the level at index 4 sends a name
  // ending in 5.
  SendLevelEvent("yld_Lvl_Win_" + std::to_string(Data().YaldaLevel()));
  CoreGameServices::EndGameNotifier()->NotifyWin<YaldaObserver>();
}

void YaldaLevelGenerator::AdClickEvent() {
  SendLevelEvent("AD_WinBonusCoin_R" + AdBucket(Data().YaldaLevel()) + "_yalda");
}

void YaldaLevelGenerator::AdRewardedEvent() {
  SendLevelEvent("AD_WinBonusCoin_success_" + AdBucket(Data().YaldaLevel()) + "_yalda");
}

void YaldaLevelGenerator::OnAddPass() {
  // A loss leaves the stored level alone, so the revive events use the level being played, while
  // the win popup's events use the next one.
  SendLevelEvent("AD_Revive_" + AdBucket(Data().YaldaLevel()) + "_yalda");
}

void YaldaLevelGenerator::OnDoPurchaseCheck() {
  SendLevelEvent("Lvl_CoinRevive_" + std::to_string(Data().YaldaLevel()) + "_yalda");
}

void YaldaLevelGenerator::OnAdvComplete() {
  SendLevelEvent("AD_Revive_success_" + AdBucket(Data().YaldaLevel()) + "_yalda");
}

}  // namespace core_game

namespace core_game {

bool IsYaldaMode() {
  // The cast of a null pointer gives null, so the answer is false when there is no current mode.
  return dynamic_cast<YaldaLevelGenerator*>(CoreGameServices::CurrentLevelGenerator().get()) != nullptr;
}

}  // namespace core_game
