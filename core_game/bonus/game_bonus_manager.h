#pragma once
#include <map>

#include "core_game/bonus/bonus_type.h"
#include "platform/engine/math.h"

namespace core_game {

// The in-level bonus tally. For now it only counts; the counters on screen and the hand-over of the
// tally at a win come with the bonus view.
class GameBonusManager {
 public:
  GameBonusManager() = default;
  GameBonusManager(const GameBonusManager&) = delete;
  GameBonusManager& operator=(const GameBonusManager&) = delete;

  // A gain earned at `startPosition` (world), where its flight to the counter will start.
  void CacheBonus(BonusType type, int bonus, engine::Vec3 startPosition) {
    AddBonusDataToTempCollection(type, bonus);
  }
  void AddBonusDataToTempCollection(BonusType type, int bonus) { _bonusCollection[type] += bonus; }
  int GetBonus(BonusType type) const {
    auto it = _bonusCollection.find(type);
    return it == _bonusCollection.end() ? 0 : it->second;
  }

 private:
  std::map<BonusType, int> _bonusCollection;
};

}  // namespace core_game
