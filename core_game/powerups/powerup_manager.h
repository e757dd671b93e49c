#pragma once

namespace core_game {

// The powerups' effects. Minimal for now: made by CoreGameContainer with each core-game scene; applies
// nothing yet.
class PowerupManager {
 public:
  PowerupManager() = default;
  PowerupManager(const PowerupManager&) = delete;
  PowerupManager& operator=(const PowerupManager&) = delete;
};

}  // namespace core_game
