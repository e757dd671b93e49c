#include "core_game/bonus/game_bonus_manager.h"

#include <stdexcept>

#include "core_game/bonus/game_bonus_view.h"
#include "core_game/model/level_config.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "home/core_changes/player_recent_core_changed_data.h"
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
    _bonusCollection[type] = 0;
    CacheBonus(type, 0, {0, 0, 0});
  }
}

void GameBonusManager::CacheBonus(BonusType type, int bonus, engine::Vec3 startPosition) {
  if (type != BonusType::Coin && type != BonusType::LuckyPlant) throw std::out_of_range("type");
  const int begin = GetBonus(type);
  const int end = begin + bonus;
  if (GameBonusView* view = foundation::CoreGameContainer::GameBonusView().Get()) {
    if (type == BonusType::Coin)
      view->ShowCoinAnimation(begin, end, startPosition, kCountSeconds);
    else
      view->ShowLuckyPlantAnimation(begin, end, startPosition, kCountSeconds);
  }
  AddBonusDataToTempCollection(type, bonus);
}

void GameBonusManager::ApplyBonuses() {
  const int m = Multiplier(foundation::CoreGameContainer::ActiveLevelConfig()->levelTag);
  home::PlayerRecentCoreChangedData& gains = *foundation::MainContainer::PlayerRecentCoreChangedData();
  for (const auto& [type, value] : _bonusCollection) {
    switch (type) {
      case BonusType::Coin:
        gains.Coin += value * m;
        gains.HasChanged = true;
        break;
      case BonusType::LuckyPlant: {
        engine::PrefsStore& store = engine::World::Current().prefs();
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
