#include "app/composition/core_game_container.h"

#include <cstdint>

#include "app/composition/main_container.h"
#include "core_game/bonus/game_bonus_manager.h"
#include "core_game/cache_bar/cache_tile_manager.h"
#include "core_game/level_flow/game_state_checker.h"
#include "core_game/level_flow/level_manager.h"
#include "core_game/level_loading/level_initializer.h"
#include "core_game/model/game_config.h"
#include "core_game/model/level_config.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/model/tile_repo.h"
#include "core_game/powerups/powerup_manager.h"
#include "core_game/services/core_game_services.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "core_game/tiles/tile_manager.h"
#include "foundation/startup/screen_configurator.h"
#include "online/remote_config/remote_config_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace foundation {

struct CoreGameContainer::Fields {
  // Which set of fields this is, so that a world's teardown only empties the set it saw made.
  uint64_t generation = 0;
  // The container whose loads tileRepo and gameConfig are. A level loaded over a level is built before
  // the old scene goes, so the old container must not release what the new one holds.
  const CoreGameContainer* assetsHolder = nullptr;
};

std::unique_ptr<CoreGameContainer::Fields> CoreGameContainer::_fields;

void CoreGameContainer::CreateLevelServices(Fields&) {
  core_game::CoreGameServices::Fields& l = core_game::CoreGameServices::Storage();
  // The tile manager works on the state repository, so the managers go before the repository does.
  l.tileManager.reset();
  l.activeLevelTileDataModelRepo = std::make_shared<core_game::TileDataModelRepo>();
  l.levelInitializer = std::make_shared<core_game::LevelInitializer>();
  l.levelManager = std::make_shared<core_game::LevelManager>();
  l.tileManager = std::make_shared<core_game::TileManager>(*l.activeLevelTileDataModelRepo);
  l.tileBarManager = std::make_shared<core_game::TileBarManager>();
  l.cacheTileManager = std::make_shared<core_game::CacheTileManager>();
  l.gameStateChecker = std::make_shared<core_game::GameStateChecker>();
  l.powerupManager = std::make_shared<core_game::PowerupManager>();
  l.gameBonusManager = std::make_shared<core_game::GameBonusManager>();
}

CoreGameContainer::Fields& CoreGameContainer::Statics() {
  static uint64_t generations = 0;
  if (!_fields) {
    _fields = std::make_unique<Fields>();
    const uint64_t generation = _fields->generation = ++generations;
    CreateLevelServices(*_fields);
    // Nothing here may outlive the world its assets and scene objects belong to.
    if (engine::World* world = engine::World::TryCurrent())
      world->OnTeardown([generation] {
        if (_fields && _fields->generation == generation) ResetForTests();
      });
  }
  return *_fields;
}

void CoreGameContainer::ReleaseAssets(Fields& f) {
  core_game::CoreGameServices::Fields& l = core_game::CoreGameServices::Storage();
  engine::Assets& assets = engine::World::Current().assets();
  if (l.tileRepo) assets.Release(l.tileRepo);
  l.tileRepo.reset();
  // The settings may be a record read from remote text rather than an asset; dropping the handle ends
  // the asset's reference when it is one.
  l.gameConfig.reset();
  f.assetsHolder = nullptr;
}

void CoreGameContainer::Awake() {
  CoreGameConfigurator::DoConfig();
  Fields& f = Statics();
  core_game::CoreGameServices::Fields& l = core_game::CoreGameServices::Storage();
  l.levelView = _levelView;
  l.tileBarView = _tileBarView;
  l.cachedTileBarView = _cachedTileBarView;
  l.gameBonusView = gameBonusView;
  // The last scene's level is no longer the one played: whatever waits for this scene's level must
  // wait for the new one, not start at once on the old one.
  l.activeLevelConfig.reset();
  ReleaseAssets(f);
  l.tileRepo = engine::World::Current().assets().Load<core_game::TileRepo>("TileRepo");
  l.gameConfig = MainContainer::RemoteConfigManager()->GetRemoteConfig<core_game::GameConfig>("GameConfig");
  f.assetsHolder = this;
  CreateLevelServices(f);
  MainContainer::VisualEffectPlayer() = _visualEffectPlayer;
}

void CoreGameContainer::OnDestroy() {
  if (_fields && _fields->assetsHolder == this) ReleaseAssets(*_fields);
}

void CoreGameContainer::Reset() {
  Fields& f = Statics();
  core_game::CoreGameServices::Fields& l = core_game::CoreGameServices::Storage();
  l.levelView.Reset();
  l.tileBarView.Reset();
  l.cachedTileBarView.Reset();
  l.gameBonusView.Reset();
  ReleaseAssets(f);
  l.activeLevelConfig.reset();
  l.levelInitializer.reset();
  l.levelManager.reset();
  l.tileManager.reset();
  l.tileBarManager.reset();
  l.cacheTileManager.reset();
  l.gameStateChecker.reset();
  l.powerupManager.reset();
  l.gameBonusManager.reset();
  l.activeLevelTileDataModelRepo.reset();
}

void CoreGameContainer::ResetForTests() {
  // In the reverse of the order the fields are declared in, as one struct of them was destroyed.
  std::unique_ptr<Fields> gone = std::move(_fields);
  core_game::CoreGameServices::Fields& l = core_game::CoreGameServices::Storage();
  l.gameBonusManager.reset();
  l.powerupManager.reset();
  l.gameStateChecker.reset();
  l.cacheTileManager.reset();
  l.tileBarManager.reset();
  l.tileManager.reset();
  l.levelManager.reset();
  l.levelInitializer.reset();
  l.activeLevelTileDataModelRepo.reset();
  l.gameConfig.reset();
  l.tileRepo.reset();
  l.activeLevelConfig.reset();
  l.gameBonusView.Reset();
  l.cachedTileBarView.Reset();
  l.tileBarView.Reset();
  l.levelView.Reset();
  l.levelInitAnimator.reset();
}

std::shared_ptr<core_game::ILevelInitAnimator>& CoreGameContainer::LevelInitAnimator() {
  Statics();
  return core_game::CoreGameServices::Storage().levelInitAnimator;
}
engine::Ref<core_game::LevelView>& CoreGameContainer::LevelView() {
  Statics();
  return core_game::CoreGameServices::Storage().levelView;
}
engine::Ref<core_game::TileBarView>& CoreGameContainer::TileBarView() {
  Statics();
  return core_game::CoreGameServices::Storage().tileBarView;
}
engine::Ref<core_game::CachedTileBarView>& CoreGameContainer::CachedTileBarView() {
  Statics();
  return core_game::CoreGameServices::Storage().cachedTileBarView;
}
engine::Ref<core_game::GameBonusView>& CoreGameContainer::GameBonusView() {
  Statics();
  return core_game::CoreGameServices::Storage().gameBonusView;
}
std::shared_ptr<core_game::LevelConfig>& CoreGameContainer::ActiveLevelConfig() {
  Statics();
  return core_game::CoreGameServices::Storage().activeLevelConfig;
}
std::shared_ptr<core_game::TileRepo>& CoreGameContainer::TileRepo() {
  Statics();
  return core_game::CoreGameServices::Storage().tileRepo;
}
std::shared_ptr<core_game::GameConfig>& CoreGameContainer::GameConfig() {
  Statics();
  return core_game::CoreGameServices::Storage().gameConfig;
}
std::shared_ptr<core_game::TileDataModelRepo>& CoreGameContainer::ActiveLevelTileDataModelRepo() {
  Statics();
  return core_game::CoreGameServices::Storage().activeLevelTileDataModelRepo;
}
std::shared_ptr<core_game::LevelInitializer>& CoreGameContainer::LevelInitializer() {
  Statics();
  return core_game::CoreGameServices::Storage().levelInitializer;
}
std::shared_ptr<core_game::LevelManager>& CoreGameContainer::LevelManager() {
  Statics();
  return core_game::CoreGameServices::Storage().levelManager;
}
std::shared_ptr<core_game::TileManager>& CoreGameContainer::TileManager() {
  Statics();
  return core_game::CoreGameServices::Storage().tileManager;
}
std::shared_ptr<core_game::TileBarManager>& CoreGameContainer::TileBarManager() {
  Statics();
  return core_game::CoreGameServices::Storage().tileBarManager;
}
std::shared_ptr<core_game::CacheTileManager>& CoreGameContainer::CacheTileManager() {
  Statics();
  return core_game::CoreGameServices::Storage().cacheTileManager;
}
std::shared_ptr<core_game::GameStateChecker>& CoreGameContainer::GameStateChecker() {
  Statics();
  return core_game::CoreGameServices::Storage().gameStateChecker;
}
std::shared_ptr<core_game::PowerupManager>& CoreGameContainer::PowerupManager() {
  Statics();
  return core_game::CoreGameServices::Storage().powerupManager;
}
std::shared_ptr<core_game::GameBonusManager>& CoreGameContainer::GameBonusManager() {
  Statics();
  return core_game::CoreGameServices::Storage().gameBonusManager;
}

}  // namespace foundation
