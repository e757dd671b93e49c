/*
 * Keeps a running total per bonus type and turns the totals into rewards. CacheBonus reads the old
 * total, lets the view count from it to the new one, and then stores the gain. ApplyBonuses needs
 * an active level, whose difficulty scales both totals.
 */
#include "core_game/bonus/game_bonus_manager.h"

#include <stdexcept>

#include "core_game/bonus/game_bonus_view.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/level_modes/player_recent_core_changed_data.h"
#include "core_game/model/level_config.h"
#include "core_game/services/core_game_services.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace core_game {
namespace {

int Multiplier(LevelTag tag) {
  switch (tag) {
    case LevelTag::normal:
      return 1;
    case LevelTag::hard:
      return 3;
    case LevelTag::veryHard:
      return 5;
    case LevelTag::extremeHard:
      return 7;
  }
  throw std::out_of_range("levelTag");
}

}  // namespace

void GameBonusManager::StartBonus() {
  for (BonusType type : {BonusType::Coin, BonusType::LuckyPlant}) {
    // Zeroed first, because CacheBonus takes its begin value from this total: the view then counts
    // from 0 to 0.
    _bonusCollection[type] = 0;
    CacheBonus(type, 0, {0, 0, 0});
  }
}

void GameBonusManager::CacheBonus(BonusType type, int bonus, engine::Vec3 startPosition) {
  // Checked before anything is stored, so an unknown type never becomes an entry that ApplyBonuses
  // would throw on.
  if (type != BonusType::Coin && type != BonusType::LuckyPlant) throw std::out_of_range("type");
  const int begin = GetBonus(type);
  const int end = begin + bonus;
  if (GameBonusView* view = CoreGameServices::GameBonusView().Get()) {
    if (type == BonusType::Coin)
      view->ShowCoinAnimation(begin, end, startPosition, kCountSeconds);
    else
      view->ShowLuckyPlantAnimation(begin, end, startPosition, kCountSeconds);
  }
  AddBonusDataToTempCollection(type, bonus);
}

void GameBonusManager::ApplyBonuses() {
  // Looked up before the loop, so an unknown difficulty throws while nothing has been credited
  // yet. The tally is not cleared here: call this once per won level, as a second call would
  // credit it again.
  const int m = Multiplier(CoreGameServices::ActiveLevelConfig()->levelTag);
  PlayerRecentCoreChangedData& gains = level_mode_steps::PendingGains();
  for (const auto& [type, value] : _bonusCollection) {
    switch (type) {
      case BonusType::Coin:
        gains.Coin += value * m;
        gains.HasChanged = true;
        break;
      case BonusType::LuckyPlant: {
        engine::PrefsStore& store = engine::World::Current().prefs();
        // With 50 points stored and 2 earned on a veryHard level, the store gets 50 + 2 * 5 = 60
        // and the pending gains show 10.
        store.SetInt(kLuckyPlantNumberKey, store.GetInt(kLuckyPlantNumberKey, 0) + value * m);
        store.Save();
        gains.LuckyPlant = value * m;
        gains.HasChanged = true;
        break;
      }
      default:
        throw std::out_of_range("type");
    }
  }
}

}  // namespace core_game
