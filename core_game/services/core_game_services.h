#pragma once
#include <memory>

#include "platform/engine/object.h"

namespace live_ops {
class LiveOpsSubContainer;
}
namespace core_game {
class CachedTileBarView;
class CacheTileManager;
class EndGameNotifier;
class GameBonusManager;
class GameBonusView;
class GameStateChecker;
class ILevelGenerator;
class ILevelInitAnimator;
class LevelInitializer;
class LevelManager;
class LevelView;
class PowerupManager;
class TileBarManager;
class TileBarView;
class TileDataModelRepo;
class TileManager;
struct GameConfig;
struct LevelConfig;
struct PlayerRecentCoreChangedData;
struct TileRepo;

// The core game's services as this layer reads them: the same fields the composition root's containers
// hand out (CoreGameContainer's, and MainContainer's end-of-level notifier, level mode, pending gains and
// loaded live-ops events), kept here so
// that the core game needs nothing above it. Writing a field replaces it for every reader.
class CoreGameServices {
 public:
  struct Fields {
    std::shared_ptr<core_game::ILevelInitAnimator> levelInitAnimator;
    engine::Ref<core_game::LevelView> levelView;
    engine::Ref<core_game::TileBarView> tileBarView;
    engine::Ref<core_game::CachedTileBarView> cachedTileBarView;
    engine::Ref<core_game::GameBonusView> gameBonusView;
    std::shared_ptr<core_game::LevelConfig> activeLevelConfig;
    std::shared_ptr<core_game::TileRepo> tileRepo;
    std::shared_ptr<core_game::GameConfig> gameConfig;
    std::shared_ptr<core_game::TileDataModelRepo> activeLevelTileDataModelRepo;
    std::shared_ptr<core_game::LevelInitializer> levelInitializer;
    std::shared_ptr<core_game::LevelManager> levelManager;
    std::shared_ptr<core_game::TileManager> tileManager;
    std::shared_ptr<core_game::TileBarManager> tileBarManager;
    std::shared_ptr<core_game::CacheTileManager> cacheTileManager;
    std::shared_ptr<core_game::GameStateChecker> gameStateChecker;
    std::shared_ptr<core_game::PowerupManager> powerupManager;
    std::shared_ptr<core_game::GameBonusManager> gameBonusManager;
    std::shared_ptr<core_game::EndGameNotifier> endGameNotifier;
    std::shared_ptr<core_game::ILevelGenerator> currentLevelGenerator;
    std::shared_ptr<core_game::PlayerRecentCoreChangedData> playerRecentCoreChangedData;
    // The loaded live-ops events, which the core game's event modes read.
    std::shared_ptr<live_ops::LiveOpsSubContainer> liveOpsSubContainer;
  };

  // CoreGameContainer's, one level's: the first read of any has the composition root make the first set.
  static std::shared_ptr<core_game::ILevelInitAnimator>& LevelInitAnimator();
  static engine::Ref<core_game::LevelView>& LevelView();
  static engine::Ref<core_game::TileBarView>& TileBarView();
  static engine::Ref<core_game::CachedTileBarView>& CachedTileBarView();
  static engine::Ref<core_game::GameBonusView>& GameBonusView();
  static std::shared_ptr<core_game::LevelConfig>& ActiveLevelConfig();
  static std::shared_ptr<core_game::TileRepo>& TileRepo();
  static std::shared_ptr<core_game::GameConfig>& GameConfig();
  static std::shared_ptr<core_game::TileDataModelRepo>& ActiveLevelTileDataModelRepo();
  static std::shared_ptr<core_game::LevelInitializer>& LevelInitializer();
  static std::shared_ptr<core_game::LevelManager>& LevelManager();
  static std::shared_ptr<core_game::TileManager>& TileManager();
  static std::shared_ptr<core_game::TileBarManager>& TileBarManager();
  static std::shared_ptr<core_game::CacheTileManager>& CacheTileManager();
  static std::shared_ptr<core_game::GameStateChecker>& GameStateChecker();
  static std::shared_ptr<core_game::PowerupManager>& PowerupManager();
  static std::shared_ptr<core_game::GameBonusManager>& GameBonusManager();

  // MainContainer's: the first read of any has the composition root make all the app's services.
  static std::shared_ptr<core_game::EndGameNotifier>& EndGameNotifier();
  static std::shared_ptr<core_game::ILevelGenerator>& CurrentLevelGenerator();
  static std::shared_ptr<core_game::PlayerRecentCoreChangedData>& PlayerRecentCoreChangedData();
  static std::shared_ptr<live_ops::LiveOpsSubContainer>& LiveOpsSubContainer();

  // For the composition root: the fields themselves (reading them makes nothing).
  static Fields& Storage();
  // How the composition root makes the first set of level services on a first read.
  static void SetLevelOwner(void (*makeLevel)());
};

}  // namespace core_game
