#pragma once
#include <map>

#include "core_game/bonus/bonus_type.h"
#include "platform/engine/math.h"

namespace core_game {

// The in-level bonus tally: gains are only counted (and shown flying to their counters) during the
// level, and handed over, multiplied by the level's difficulty, when it is won. A lost or abandoned
// level drops the tally with the scene.
class GameBonusManager {
 public:
  // The lucky-plant points, kept outside the key registry.
  static constexpr const char* kLuckyPlantNumberKey = "PlayerLuckyPlantNumber";
  // Seconds a counter takes to count up to a gain.
  static constexpr float kCountSeconds = 0.65f;

  GameBonusManager() = default;
  GameBonusManager(const GameBonusManager&) = delete;
  GameBonusManager& operator=(const GameBonusManager&) = delete;

  // Every type at 0, and the counters showing it; once, as the scene starts.
  void StartBonus();
  // A gain earned at `startPosition` (world), where its flight to the counter starts. Counted even when
  // the scene has no counters. Throws std::out_of_range for a value that is no BonusType.
  void CacheBonus(BonusType type, int bonus, engine::Vec3 startPosition);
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
