#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core_game/level_modes/i_level_generator.h"
#include "core_game/model/level_repo.h"

namespace content {

// Plays one level of the main level list ("LevelRepo"): the level given on the command line, else the
// player's current one (PlayerScore). It records no progress; it stands in for the main progression's
// mode until that exists, and stays the mode of a level started directly by a developer.
class DirectLevelGenerator : public core_game::ILevelGenerator {
 public:
  explicit DirectLevelGenerator(std::optional<int> levelNumber = std::nullopt);

  std::string LevelThemeKey() const override { return "BaseGameTheme"; }
  void Initialize() override;
  void WinLevel() override;
  void LoseLevel() override;
  int GetLevelNumber() const override;

 private:
  std::optional<int> _levelNumber;
  std::shared_ptr<core_game::LevelRepo> _levelRepo;
};

// The developer's level start: the current level mode becomes one that plays `levelNumber` (0-based) of
// the main list, or the player's current level when none is given. Load "CoreGame" afterwards.
void StartLevelDirectly(std::optional<int> levelNumber);

}  // namespace content
