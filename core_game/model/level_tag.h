#pragma once

namespace core_game {

// A level's difficulty.
enum class LevelTag {
  normal = 0,
  hard = 1,
  veryHard = 2,
  extremeHard = 3,
};

}  // namespace core_game
