#pragma once
#include <cstdint>

namespace home {

// The level gains waiting for the home screen to play them back. Starts with nothing pending.
struct PlayerRecentCoreChangedData {
  bool HasChanged = false;
  int32_t Coin = 0;
  int32_t Star = 0;
  int32_t LuckyPlant = 0;
};

}  // namespace home
