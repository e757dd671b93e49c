/*
 * Keeps one program-wide set of service fields and hands out references to them. Accessors for a
 * level's services first run the registered level maker; those for the app's services first call
 * FoundationServices::MakeAll. Either way the field is then returned as it stands and can still be
 * null, so callers test it. The making step runs on each read, not just the first, so it must cope
 * with being called again. Code that fills the fields uses Storage(), because going through a
 * level accessor would enter the maker again.
 */
#include "core_game/services/core_game_services.h"

#include "foundation/services/foundation_services.h"

namespace core_game {

namespace {
// Null until an owner registers; level accessors then skip the making step and return what
// Storage() holds. The constant initializer takes effect before any static constructor runs, so a
// registration made from one is not overwritten.
void (*g_makeLevel)() = nullptr;
}  // namespace

// Replaces the previous maker and leaves the stored fields alone. Null switches the making step
// off.
void CoreGameServices::SetLevelOwner(void (*makeLevel)()) {
  g_makeLevel = makeLevel;
}

CoreGameServices::Fields& CoreGameServices::Storage() {
  // Built on the first call, so it is ready even during static initialization. The fields never
  // move, so a returned reference stays valid but shows whatever was written last; code that must
  // keep one service across a suspension copies the pointer instead.
  static Fields fields;
  return fields;
}

std::shared_ptr<core_game::ILevelInitAnimator>& CoreGameServices::LevelInitAnimator() {
  if (g_makeLevel) g_makeLevel();
  return Storage().levelInitAnimator;
}
// Views are handed out as engine::Ref rather than shared_ptr, so callers go through Get() and test
// the result.
engine::Ref<core_game::LevelView>& CoreGameServices::LevelView() {
  if (g_makeLevel) g_makeLevel();
  return Storage().levelView;
}
engine::Ref<core_game::TileBarView>& CoreGameServices::TileBarView() {
  if (g_makeLevel) g_makeLevel();
  return Storage().tileBarView;
}
engine::Ref<core_game::CachedTileBarView>& CoreGameServices::CachedTileBarView() {
  if (g_makeLevel) g_makeLevel();
  return Storage().cachedTileBarView;
}
engine::Ref<core_game::GameBonusView>& CoreGameServices::GameBonusView() {
  if (g_makeLevel) g_makeLevel();
  return Storage().gameBonusView;
}
std::shared_ptr<core_game::LevelConfig>& CoreGameServices::ActiveLevelConfig() {
  if (g_makeLevel) g_makeLevel();
  return Storage().activeLevelConfig;
}
std::shared_ptr<core_game::TileRepo>& CoreGameServices::TileRepo() {
  if (g_makeLevel) g_makeLevel();
  return Storage().tileRepo;
}
std::shared_ptr<core_game::GameConfig>& CoreGameServices::GameConfig() {
  if (g_makeLevel) g_makeLevel();
  return Storage().gameConfig;
}
std::shared_ptr<core_game::TileDataModelRepo>& CoreGameServices::ActiveLevelTileDataModelRepo() {
  if (g_makeLevel) g_makeLevel();
  return Storage().activeLevelTileDataModelRepo;
}
std::shared_ptr<core_game::LevelInitializer>& CoreGameServices::LevelInitializer() {
  if (g_makeLevel) g_makeLevel();
  return Storage().levelInitializer;
}
std::shared_ptr<core_game::LevelManager>& CoreGameServices::LevelManager() {
  if (g_makeLevel) g_makeLevel();
  return Storage().levelManager;
}
std::shared_ptr<core_game::TileManager>& CoreGameServices::TileManager() {
  if (g_makeLevel) g_makeLevel();
  return Storage().tileManager;
}
std::shared_ptr<core_game::TileBarManager>& CoreGameServices::TileBarManager() {
  if (g_makeLevel) g_makeLevel();
  return Storage().tileBarManager;
}
std::shared_ptr<core_game::CacheTileManager>& CoreGameServices::CacheTileManager() {
  if (g_makeLevel) g_makeLevel();
  return Storage().cacheTileManager;
}
std::shared_ptr<core_game::GameStateChecker>& CoreGameServices::GameStateChecker() {
  if (g_makeLevel) g_makeLevel();
  return Storage().gameStateChecker;
}
std::shared_ptr<core_game::PowerupManager>& CoreGameServices::PowerupManager() {
  if (g_makeLevel) g_makeLevel();
  return Storage().powerupManager;
}
std::shared_ptr<core_game::GameBonusManager>& CoreGameServices::GameBonusManager() {
  if (g_makeLevel) g_makeLevel();
  return Storage().gameBonusManager;
}
// This accessor and the ones below do not run the level maker, so they can be read without asking
// for a level.
std::shared_ptr<core_game::EndGameNotifier>& CoreGameServices::EndGameNotifier() {
  foundation::FoundationServices::MakeAll();
  return Storage().endGameNotifier;
}
std::shared_ptr<core_game::ILevelGenerator>& CoreGameServices::CurrentLevelGenerator() {
  foundation::FoundationServices::MakeAll();
  return Storage().currentLevelGenerator;
}
std::shared_ptr<core_game::PlayerRecentCoreChangedData>& CoreGameServices::PlayerRecentCoreChangedData() {
  foundation::FoundationServices::MakeAll();
  return Storage().playerRecentCoreChangedData;
}
std::shared_ptr<live_ops::LiveOpsSubContainer>& CoreGameServices::LiveOpsSubContainer() {
  foundation::FoundationServices::MakeAll();
  return Storage().liveOpsSubContainer;
}

}  // namespace core_game
