#pragma once
#include <algorithm>

#include "foundation/containers/main_container.h"
#include "foundation/player_data/data_manager.h"

namespace foundation {

// The player's hearts. For now it only spends and returns them; the refills, the unlimited periods and
// the heart widget come with the hearts themselves.
class HeartManager {
 public:
  HeartManager() = default;
  HeartManager(const HeartManager&) = delete;
  HeartManager& operator=(const HeartManager&) = delete;

  int MaxHeartCount = 5;
  bool HasUnlimitedHearts = false;

  // Nothing during unlimited hearts; never below 0.
  void DecreaseHeart(int value) {
    if (HasUnlimitedHearts) return;
    DataManager& data = Data();
    data.SetPlayerHeart(std::max(0, data.PlayerHeart() - value));
  }
  // Never above MaxHeartCount.
  void IncreaseHeart(int value) {
    DataManager& data = Data();
    data.SetPlayerHeart(std::min(MaxHeartCount, data.PlayerHeart() + value));
  }

 private:
  static DataManager& Data() {
    DataManager& data = *MainContainer::DataManager();
    data.Initialize();
    return data;
  }
};

}  // namespace foundation
