#pragma once

namespace online {

// Cloud-save recovery. Minimal for now: made by MainMenuContainer with each main-menu scene; recovers nothing
// yet.
class GameRecoveryManager {
 public:
  GameRecoveryManager() = default;
  GameRecoveryManager(const GameRecoveryManager&) = delete;
  GameRecoveryManager& operator=(const GameRecoveryManager&) = delete;
};

}  // namespace online
