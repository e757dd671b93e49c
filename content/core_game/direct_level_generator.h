#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core_game/level_modes/i_level_generator.h"
#include "core_game/model/level_repo.h"

namespace engine {
class World;
}

namespace content {

// Plays one level of the main level list ("LevelRepo"): the level given on the command line, else the
// player's current one (PlayerScore). The mode of a level started directly by a developer: it records
// no progress, but ends as a played level does, on the win popup or the lose popup (which takes its
// heart), both of which lead back to the main menu.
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
// How many levels the main list has.
int MainLevelCount(engine::World& world);

}  // namespace content
