#pragma once
#include <memory>
#include <string>

#include "core_game/level_modes/i_level_generator.h"
#include "core_game/model/level_repo.h"

namespace core_game {

// The seasonal event's levels: their own list and level number, the event currency in place of stars,
// and no live-ops popups in the way. One instance for the run, in MainContainer's level-mode table.
class YaldaLevelGenerator : public ILevelGenerator, public std::enable_shared_from_this<YaldaLevelGenerator> {
 public:
  // Loads "YaldaLevelRepo". A win earns the event currency of the active event's configuration.
  YaldaLevelGenerator();

  std::string LevelThemeKey() const override { return "YaldaTheme"; }
  void Initialize() override;
  void WinLevel() override;
  void LoseLevel() override;
  int GetLevelNumber() const override;

  void WinNotify();
  void AdClickEvent();
  void AdRewardedEvent();
  void OnLoseCheck();
  void OnAddPass();
  void OnDoPurchaseCheck();
  void OnAdvComplete();

  int RemainedTryForReturnToGame() const { return _remainedTryForReturnToGame; }

 private:
  void ApplyYaldaCurrency(LevelTag tag, int currency);
  void ShowReturnToGamePopup();

  std::shared_ptr<LevelRepo> _levelRepo;
  int _remainedTryForReturnToGame = 0;
};

}  // namespace core_game

namespace core_game {

// The core game plays the seasonal event's level: the current level mode is the Yalda mode.
bool IsYaldaMode();

}  // namespace core_game
