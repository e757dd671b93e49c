#pragma once

namespace core_game {

// The in-level bonus tally. Minimal for now: made by CoreGameContainer with each core-game scene; counts
// nothing yet.
class GameBonusManager {
 public:
  GameBonusManager() = default;
  GameBonusManager(const GameBonusManager&) = delete;
  GameBonusManager& operator=(const GameBonusManager&) = delete;
};

}  // namespace core_game
