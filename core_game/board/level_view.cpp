/*
 * Keeps the board's layer canvases and places tile views on them, while passing the tile manager's
 * events on to those views. Layers must be added before tiles, since placing a tile on an unknown
 * layer throws. A new tile view claims its cell through the manager, is moved here onto its layer,
 * and enters the level's tile repository, where later events look it up by cell and layer. The
 * board's size comes from the level's ranges, the tile bar steps and the layer scale that AddLayer
 * stores in that repository.
 */
#include "core_game/board/level_view.h"

#include "core_game/board/tile_handler.h"
#include "core_game/cache_bar/cache_tile_manager.h"
#include "core_game/model/game_config.h"
#include "core_game/model/level_config.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/services/core_game_services.h"
#include "core_game/tiles/tile_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/world.h"

namespace core_game {
namespace {

const LevelConfig& ActiveLevel() {
  auto& level = CoreGameServices::ActiveLevelConfig();
  if (!level) throw std::logic_error("The board is used before a level is active");
  return *level;
}

const GameConfig& Settings() {
  auto& config = CoreGameServices::GameConfig();
  if (!config) throw std::logic_error("The board is used before the core-game settings are loaded");
  return *config;
}

// The layer scale is 0 until the first layer exists; dividing by it would give a size no int can hold.
float LayerScale(float scale) { return scale > 0 ? scale : 1; }

}  // namespace

void LevelView::Awake() {
  InitBaseTile();
  ListenToTileManager();
}

void LevelView::OnDestroy() {
  // A manager that outlives the board would otherwise keep a pointer to a destroyed listener.
  if (auto manager = _tileManager.lock()) manager->SetListener(nullptr);
}

void LevelView::ListenToTileManager() {
  auto manager = CoreGameServices::TileManager();
  // Makes repeated calls cheap: the listener is only moved when the manager has really changed.
  if (manager == _tileManager.lock()) return;
  if (auto previous = _tileManager.lock()) previous->SetListener(nullptr);
  _tileManager = manager;
  if (manager) manager->SetListener(this);
}

void LevelView::InitBaseTile() {
  if (!_baseTile) _baseTile = &engine::World::Current().assets().GetTemplate(kBaseTileKey);
}

engine::RectTransform& LevelView::AddLayer() {
  engine::RectTransform* parent = mainCanvas.Get();
  if (!parent) parent = &transform();
  auto* layer = engine::GameObject::Create("layer", &parent->gameObject());
  layer->AddComponent<engine::Canvas>();
  layer->AddComponent<engine::CanvasScaler>();
  layer->AddComponent<engine::GraphicRaycaster>();
  engine::RectTransform& t = layer->transform();
  // The level's zoom is applied once, to the cell spacing and to the tiles' own scale (see
  // MoveTileToPlace and TileHandler::ReScaleForGame): scaling the layer canvas as well would apply it
  // twice over.
  t.pivot = t.anchorMin = t.anchorMax = {0.5f, 0.5f};
  t.anchoredPosition = {0, 0};
  auto& repo = *CoreGameServices::ActiveLevelTileDataModelRepo();
  // Every layer is made alike, so the board's size is the same whichever layer's scale it is read with.
  repo.GameXScale = t.localScale.x;
  repo.GameYScale = t.localScale.y;
  // Must follow the two scale assignments, because the size getters divide by the stored scales.
  t.sizeDelta = {static_cast<float>(GetGameWidth()), static_cast<float>(GetGameHeight())};
  // Layers are numbered from 0 in the order they are added, and tile keys use the same numbers.
  _layers[_currentLayer] = &t;
  ++_currentLayer;
  return t;
}

engine::GameObject* LevelView::AddReserveTile() {
  // Both calls come before the tile is made: it needs the template, and the current manager should
  // already be reporting to this board when the tile takes its cell.
  InitBaseTile();
  ListenToTileManager();
  engine::RectTransform* parent = reservedTransform.Get();
  if (!parent) parent = &transform();
  return engine::Instantiate(*_baseTile, &parent->gameObject(), kBaseTileKey);
}

int LevelView::GetGameWidth() const {
  const auto& repo = *CoreGameServices::ActiveLevelTileDataModelRepo();
  // Half a tile bar step is one cell unit: with a range of 16 and a step of 200, the width is 16 *
  // 100 = 1600 at layer scale 1.
  const int units = ActiveLevel().levelLayersWidthRange * (Settings().tileBarXStep / 2);
  return static_cast<int>(units / LayerScale(repo.GameXScale));
}

int LevelView::GetGameHeight() const {
  const auto& repo = *CoreGameServices::ActiveLevelTileDataModelRepo();
  const int units = ActiveLevel().levelLayersHeightRange * (Settings().tileBarYStep / 2);
  return static_cast<int>(units / LayerScale(repo.GameYScale));
}

engine::RectTransform* LevelView::GetLayer(int layer) const {
  auto it = _layers.find(layer);
  return it == _layers.end() ? nullptr : it->second.Get();
}

void LevelView::MoveTileToPlace(engine::RectTransform& tile, const TileStateKey& key) {
  engine::RectTransform* layer = GetLayer(key.layer);
  if (!layer) throw std::out_of_range("The board has no layer " + std::to_string(key.layer));
  tile.SetParent(layer, false);
  const LevelConfig& level = ActiveLevel();
  // Divides the range back out to get one cell's size, so a width of 1600 over a range of 16 gives
  // 100.
  const int w = GetGameWidth() / level.levelLayersWidthRange;
  const int h = GetGameHeight() / level.levelLayersHeightRange;
  const Vector2Int offset = key.position.GetOffset();
  // An upper-layer tile with an offset leans a little further that way on every layer; the step uses
  // the cell width on both axes.
  const float step = w / 5.5f;
  const float zoom = level.levelZoomSize;
  // The lean is not zoomed, only the cell position is. With w = 110 the step is 20, so zoom 1,
  // layer 2, offset.x 1 and position.x 3 give 20 * 1 * 2 + 330 = 370. On layer 0 the lean is zero.
  tile.SetLocalPosition({step * offset.x * key.layer + zoom * (key.position.x * w),
                         step * offset.y * key.layer + zoom * (key.position.y * h)});
}

bool LevelView::CacheTile(TileHandler& tile) {
  auto tileManager = CoreGameServices::TileManager();
  // The manager decides first, so a refused tile never reaches the cache bar.
  if (!tileManager->CacheTile({tile.GetTileGridPosition(), tile.GetTileLayerNumber()}).accepted) return false;
  CoreGameServices::CacheTileManager()->CacheTile(tile);
  return true;
}

TileHandler* LevelView::FindTileHandler(const TileStateKey& key) const {
  auto repo = CoreGameServices::ActiveLevelTileDataModelRepo();
  if (!repo) return nullptr;
  auto it = repo->TileHandlerCollection.find(key);
  if (it == repo->TileHandlerCollection.end()) return nullptr;
  // Gives null as well when the stored object is not a TileHandler, so callers need just one
  // check.
  return dynamic_cast<TileHandler*>(it->second.Get());
}

void LevelView::SetTileInteractable(const TileGridPosition& position, int layer, bool interactable) {
  TileHandler* handler = FindTileHandler({position, layer});
  if (!handler) return;
  if (interactable)
    handler->GoActive();
  else
    handler->GoDeactive();
}

void LevelView::OnTileUsing(const TileStateKey& key, TileState from) {
  TileHandler* handler = FindTileHandler(key);
  if (!handler) return;
  // Blocks taps as soon as the tile is in use, then settles a remaining lucky plant cover.
  handler->GoDisable();
  handler->CheckForLuckyPlant();
  // Only a tile that was parked holds a slot in the cache bar, so the previous state decides
  // whether one is released.
  if (from == TileState::Cached)
    if (auto cacheBar = CoreGameServices::CacheTileManager()) cacheBar->UnCacheTile(*handler);
}

void LevelView::OnTileCaching(const TileStateKey& key, TileState from) {
  TileHandler* handler = FindTileHandler(key);
  if (!handler) return;
  // A parked tile can be tapped again, and CallForClick accepts the Cached state for that reason.
  handler->GoActive();
  handler->CheckForLuckyPlant();
}

}  // namespace core_game
