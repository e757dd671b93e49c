#pragma once

namespace core_game {

// Tells whether the level is won or lost. Minimal for now: made by CoreGameContainer with each core-game
// scene; checks nothing yet.
class GameStateChecker {
 public:
  GameStateChecker() = default;
  GameStateChecker(const GameStateChecker&) = delete;
  GameStateChecker& operator=(const GameStateChecker&) = delete;
};

}  // namespace core_game
