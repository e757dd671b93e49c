#pragma once
#include <optional>
#include <utility>

namespace core_game {

// The win test and the lose test that the tile bar runs.
class GameStateChecker {
 public:
  GameStateChecker() = default;
  GameStateChecker(const GameStateChecker&) = delete;
  GameStateChecker& operator=(const GameStateChecker&) = delete;

  // Wins the level when every tile of it has been matched.
  void CheckForWinGame();
  // Loses the level when the tile bar holds TileBarSize tiles or more (the size in force now). A fill
  // is lost once: overlapping moves that each find the same full bar start one loss, not one each; the
  // bar is full anew once a tile has left it, or once TileBarSize has changed. Returns whether this
  // test lost the level.
  bool CheckForGameLose();
  // Whether the level is as good as won: no tile is left on the board or parked, and the tiles in the
  // tile bar make whole sets, so the matches under way (or about to start) end in the win.
  bool IsWinPending() const;

 private:
  // The bar's departure count and TileBarSize when a loss was last started.
  std::optional<std::pair<int, int>> _lostFill;
};

}  // namespace core_game
