#pragma once
#include <memory>

#include "platform/engine/game_object.h"

namespace foundation {
class VisualEffectPlayer;
}
namespace core_game {
class CachedTileBarView;
class CacheTileManager;
class GameBonusManager;
class GameBonusView;
class GameStateChecker;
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
struct TileRepo;
}  // namespace core_game

namespace foundation {

// The core-game scene's services (one level), and the component (created first in that scene) that
// makes them. Its static fields are read directly by the level's code; the views are handles, so once
// the scene is unloaded they read as absent. The first touch of the fields makes one set of the level
// services; each core-game scene then makes a fresh set.
class CoreGameContainer : public engine::Component {
 public:
  // Designer-wired.
  engine::Ref<core_game::LevelView> _levelView;
  engine::Ref<core_game::TileBarView> _tileBarView;
  engine::Ref<core_game::CachedTileBarView> _cachedTileBarView;
  engine::Ref<foundation::VisualEffectPlayer> _visualEffectPlayer;
  engine::Ref<core_game::GameBonusView> gameBonusView;

  static std::shared_ptr<core_game::ILevelInitAnimator>& LevelInitAnimator();
  static engine::Ref<core_game::LevelView>& LevelView();
  static engine::Ref<core_game::TileBarView>& TileBarView();
  static engine::Ref<core_game::CachedTileBarView>& CachedTileBarView();
  static engine::Ref<core_game::GameBonusView>& GameBonusView();
  // The level being played: an entry of its loaded level list, which the handle keeps loaded.
  static std::shared_ptr<core_game::LevelConfig>& ActiveLevelConfig();
  // Loaded with the scene; one reference each, released when the scene goes.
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

  // The restart's reset: clears the views, releases the tile catalogue and the settings if still held,
  // and clears the level and its managers. Creates nothing; the next core-game scene does.
  static void Reset();
  // Every field back to empty, as in a new process (the next touch makes the first set again).
  static void ResetForTests();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Fields;
  static Fields& Statics();
  static void CreateLevelServices(Fields& fields);
  static void ReleaseAssets(Fields& fields);
  static std::unique_ptr<Fields> _fields;
};

}  // namespace foundation
