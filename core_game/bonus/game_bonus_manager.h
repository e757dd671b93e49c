#pragma once
#include <map>

#include "core_game/bonus/bonus_type.h"
#include "platform/engine/math.h"

namespace core_game {

// The in-level bonus tally. For now it counts and hands the tally over at a win; the counters on
// screen come with the bonus view.
class GameBonusManager {
 public:
  // The lucky-plant points, kept outside the key registry.
  static constexpr const char* kLuckyPlantNumberKey = "PlayerLuckyPlantNumber";

  GameBonusManager() = default;
  GameBonusManager(const GameBonusManager&) = delete;
  GameBonusManager& operator=(const GameBonusManager&) = delete;

  // A gain earned at `startPosition` (world), where its flight to the counter will start.
  void CacheBonus(BonusType type, int bonus, engine::Vec3 startPosition) {
    AddBonusDataToTempCollection(type, bonus);
  }
  void AddBonusDataToTempCollection(BonusType type, int bonus) { _bonusCollection[type] += bonus; }
  // A won level's hand-over, multiplied by the level's difficulty (1, 3, 5, 7): coins to the pending
  // gains (the home screen credits them), lucky-plant points straight to the player's count. Throws
  // std::out_of_range for another difficulty. The caller saves the pending gains.
  void ApplyBonuses();
  int GetBonus(BonusType type) const {
    auto it = _bonusCollection.find(type);
    return it == _bonusCollection.end() ? 0 : it->second;
  }

 private:
  std::map<BonusType, int> _bonusCollection;
};

}  // namespace core_game
