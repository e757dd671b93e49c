#include "core_game/bonus/game_bonus_manager.h"

#include <stdexcept>

#include "core_game/model/level_config.h"
#include "foundation/containers/core_game_container.h"
#include "foundation/containers/main_container.h"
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
