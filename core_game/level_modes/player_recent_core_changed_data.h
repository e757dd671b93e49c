#pragma once
#include <cstdint>

namespace core_game {

// The level gains waiting for the home screen to play them back. Starts with nothing pending. The core
// game writes them; the home screen keeps and credits them (home::PlayerRecentCoreChangedData).
struct PlayerRecentCoreChangedData {
  bool HasChanged = false;
  int32_t Coin = 0;
  int32_t Star = 0;
  int32_t LuckyPlant = 0;
};

}  // namespace core_game
