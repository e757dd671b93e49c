#pragma once
#include <memory>
#include <string>

#include "core_game/level_modes/i_level_generator.h"
#include "core_game/model/level_repo.h"

namespace core_game {

// The main progression: the level played is the player's score, a win raises it and books the stars
// and the tournament currency the level's difficulty gives, a full bar offers a few revives before the
// level is lost. One instance for the run, in MainContainer's level-mode table.
class ScoreBaseLevelGenerator : public ILevelGenerator,
                                public std::enable_shared_from_this<ScoreBaseLevelGenerator> {
 public:
  // Loads "LevelRepo" and keeps it for the run.
  ScoreBaseLevelGenerator();

  std::string LevelThemeKey() const override { return "BaseGameTheme"; }
  void Initialize() override;
  // Throws std::out_of_range for an unknown difficulty, after the score has been raised.
  void WinLevel() override;
  void LoseLevel() override;
  int GetLevelNumber() const override;

  // Handed to the win popup.
  void WinNotify();
  void AdClickEvent();
  void AdRewardedEvent();
  // Handed to the revive popup.
  void OnLoseCheck();
  void OnAddPass();
  void OnDoPurchaseCheck();
  void OnAdvComplete();

  int RemainedTryForReturnToGame() const { return _remainedTryForReturnToGame; }

 private:
  void ApplyStarData(LevelTag tag);
  void ShowWinPopup();
  void ShowReturnToGamePopup();

  int _remainedTryForReturnToGame = 0;
  std::shared_ptr<LevelRepo> _levelRepo;
};

}  // namespace core_game
