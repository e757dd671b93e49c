#include "app/composition/core_game_container.h"

#include <cstdint>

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
#include "core_game/tile_bar/tile_bar_manager.h"
#include "core_game/tiles/tile_manager.h"
#include "app/composition/main_container.h"
#include "foundation/startup/screen_configurator.h"
#include "online/remote_config/remote_config_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace foundation {

struct CoreGameContainer::Fields {
  std::shared_ptr<core_game::ILevelInitAnimator> levelInitAnimator;
  engine::Ref<core_game::LevelView> levelView;
  engine::Ref<core_game::TileBarView> tileBarView;
  engine::Ref<core_game::CachedTileBarView> cachedTileBarView;
  engine::Ref<core_game::GameBonusView> gameBonusView;
  std::shared_ptr<core_game::LevelConfig> activeLevelConfig;
  std::shared_ptr<core_game::TileRepo> tileRepo;
  std::shared_ptr<core_game::GameConfig> gameConfig;
  std::shared_ptr<core_game::TileDataModelRepo> activeLevelTileDataModelRepo;
  // Declared after the repository, so destroyed before it: the tile manager works on it.
  std::shared_ptr<core_game::LevelInitializer> levelInitializer;
  std::shared_ptr<core_game::LevelManager> levelManager;
  std::shared_ptr<core_game::TileManager> tileManager;
  std::shared_ptr<core_game::TileBarManager> tileBarManager;
  std::shared_ptr<core_game::CacheTileManager> cacheTileManager;
  std::shared_ptr<core_game::GameStateChecker> gameStateChecker;
  std::shared_ptr<core_game::PowerupManager> powerupManager;
  std::shared_ptr<core_game::GameBonusManager> gameBonusManager;
  // Which set of fields this is, so that a world's teardown only empties the set it saw made.
  uint64_t generation = 0;
  // The container whose loads tileRepo and gameConfig are. A level loaded over a level is built before
  // the old scene goes, so the old container must not release what the new one holds.
  const CoreGameContainer* assetsHolder = nullptr;
};

std::unique_ptr<CoreGameContainer::Fields> CoreGameContainer::_fields;

void CoreGameContainer::CreateLevelServices(Fields& f) {
  // The tile manager works on the state repository, so the managers go before the repository does.
  f.tileManager.reset();
  f.activeLevelTileDataModelRepo = std::make_shared<core_game::TileDataModelRepo>();
  f.levelInitializer = std::make_shared<core_game::LevelInitializer>();
  f.levelManager = std::make_shared<core_game::LevelManager>();
  f.tileManager = std::make_shared<core_game::TileManager>(*f.activeLevelTileDataModelRepo);
  f.tileBarManager = std::make_shared<core_game::TileBarManager>();
  f.cacheTileManager = std::make_shared<core_game::CacheTileManager>();
  f.gameStateChecker = std::make_shared<core_game::GameStateChecker>();
  f.powerupManager = std::make_shared<core_game::PowerupManager>();
  f.gameBonusManager = std::make_shared<core_game::GameBonusManager>();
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
  engine::Assets& assets = engine::World::Current().assets();
  if (f.tileRepo) assets.Release(f.tileRepo);
  f.tileRepo.reset();
  // The settings may be a record read from remote text rather than an asset; dropping the handle ends
  // the asset's reference when it is one.
  f.gameConfig.reset();
  f.assetsHolder = nullptr;
}

void CoreGameContainer::Awake() {
  CoreGameConfigurator::DoConfig();
  Fields& f = Statics();
  f.levelView = _levelView;
  f.tileBarView = _tileBarView;
  f.cachedTileBarView = _cachedTileBarView;
  f.gameBonusView = gameBonusView;
  // The last scene's level is no longer the one played: whatever waits for this scene's level must
  // wait for the new one, not start at once on the old one.
  f.activeLevelConfig.reset();
  ReleaseAssets(f);
  f.tileRepo = engine::World::Current().assets().Load<core_game::TileRepo>("TileRepo");
  f.gameConfig = MainContainer::RemoteConfigManager()->GetRemoteConfig<core_game::GameConfig>("GameConfig");
  f.assetsHolder = this;
  CreateLevelServices(f);
  MainContainer::VisualEffectPlayer() = _visualEffectPlayer;
}

void CoreGameContainer::OnDestroy() {
  if (_fields && _fields->assetsHolder == this) ReleaseAssets(*_fields);
}

void CoreGameContainer::Reset() {
  Fields& f = Statics();
  f.levelView.Reset();
  f.tileBarView.Reset();
  f.cachedTileBarView.Reset();
  f.gameBonusView.Reset();
  ReleaseAssets(f);
  f.activeLevelConfig.reset();
  f.levelInitializer.reset();
  f.levelManager.reset();
  f.tileManager.reset();
  f.tileBarManager.reset();
  f.cacheTileManager.reset();
  f.gameStateChecker.reset();
  f.powerupManager.reset();
  f.gameBonusManager.reset();
  f.activeLevelTileDataModelRepo.reset();
}

void CoreGameContainer::ResetForTests() {
  _fields.reset();
}

std::shared_ptr<core_game::ILevelInitAnimator>& CoreGameContainer::LevelInitAnimator() {
  return Statics().levelInitAnimator;
}
engine::Ref<core_game::LevelView>& CoreGameContainer::LevelView() {
  return Statics().levelView;
}
engine::Ref<core_game::TileBarView>& CoreGameContainer::TileBarView() {
  return Statics().tileBarView;
}
engine::Ref<core_game::CachedTileBarView>& CoreGameContainer::CachedTileBarView() {
  return Statics().cachedTileBarView;
}
engine::Ref<core_game::GameBonusView>& CoreGameContainer::GameBonusView() {
  return Statics().gameBonusView;
}
std::shared_ptr<core_game::LevelConfig>& CoreGameContainer::ActiveLevelConfig() {
  return Statics().activeLevelConfig;
}
std::shared_ptr<core_game::TileRepo>& CoreGameContainer::TileRepo() {
  return Statics().tileRepo;
}
std::shared_ptr<core_game::GameConfig>& CoreGameContainer::GameConfig() {
  return Statics().gameConfig;
}
std::shared_ptr<core_game::TileDataModelRepo>& CoreGameContainer::ActiveLevelTileDataModelRepo() {
  return Statics().activeLevelTileDataModelRepo;
}
std::shared_ptr<core_game::LevelInitializer>& CoreGameContainer::LevelInitializer() {
  return Statics().levelInitializer;
}
std::shared_ptr<core_game::LevelManager>& CoreGameContainer::LevelManager() {
  return Statics().levelManager;
}
std::shared_ptr<core_game::TileManager>& CoreGameContainer::TileManager() {
  return Statics().tileManager;
}
std::shared_ptr<core_game::TileBarManager>& CoreGameContainer::TileBarManager() {
  return Statics().tileBarManager;
}
std::shared_ptr<core_game::CacheTileManager>& CoreGameContainer::CacheTileManager() {
  return Statics().cacheTileManager;
}
std::shared_ptr<core_game::GameStateChecker>& CoreGameContainer::GameStateChecker() {
  return Statics().gameStateChecker;
}
std::shared_ptr<core_game::PowerupManager>& CoreGameContainer::PowerupManager() {
  return Statics().powerupManager;
}
std::shared_ptr<core_game::GameBonusManager>& CoreGameContainer::GameBonusManager() {
  return Statics().gameBonusManager;
}

}  // namespace foundation
