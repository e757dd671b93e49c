/*
 * Places tiles and wells along the bar and sizes its backing. SlotPosition serves both the tween
 * that carries a tile to its slot and the per-frame layout of the wells, so the two agree.
 * MoveIntoBar dereferences the settings and the level unchecked and so needs both loaded, while
 * LateUpdate hides the wells until they are.
 */
#include "core_game/tile_bar/tile_bar_view.h"

#include "core_game/model/game_config.h"
#include "core_game/model/level_config.h"
#include "core_game/services/core_game_services.h"
#include "foundation/utils/async_utils.h"

namespace core_game {

void TileBarView::AddToTileBar(engine::RectTransform& tile) {
  if (engine::RectTransform* bar = tileBar.Get()) tile.SetParent(bar, true);
}

engine::Vec2 TileBarView::SlotPosition(int slot, int tileBarXStep, float tileBarOffset,
                                       int createTileBarSize) {
  // With 7 slots, a step of 100 and an offset of 10, middle is 3: slot 0 lies at -330, slot 3 at 0
  // and an added slot 7 at 440.
  const float middle = (createTileBarSize - 1) * 0.5f;
  return {slot * tileBarXStep - middle * tileBarXStep + tileBarOffset * (slot - middle), 0};
}

engine::Tween TileBarView::MoveIntoBar(engine::RectTransform& tile, int slot) {
  // An earlier move still running would keep pulling the tile towards its old slot.
  engine::DOTween::Kill(&tile);
  const GameConfig& config = *CoreGameServices::GameConfig();
  const LevelConfig& level = *CoreGameServices::ActiveLevelConfig();
  engine::Tween move = engine::DOLocalMove(
      &tile, SlotPosition(slot, config.tileBarXStep, config.TileBarOffset, level.CreateTileBarSize),
      kMoveSeconds);
  move.SetEase(engine::Ease::OutExpo).SetUpdate(true);
  return move;
}

void TileBarView::LateUpdate() {
  const auto config = CoreGameServices::GameConfig();
  const auto level = CoreGameServices::ActiveLevelConfig();
  for (size_t i = 0; i < slotWells.size(); ++i) {
    engine::RectTransform* well = slotWells[i].Get();
    if (!well) continue;
    const int slot = static_cast<int>(i);
    // TileBarSize decides how many wells show, CreateTileBarSize where they lie, so a slot gained
    // later leaves the others in place.
    const bool shown = config && level && slot < level->TileBarSize;
    if (well->gameObject().activeSelf() != shown) well->gameObject().SetActive(shown);
    if (shown)
      well->SetLocalPosition(
          SlotPosition(slot, config->tileBarXStep, config->TileBarOffset, level->CreateTileBarSize));
  }
}

engine::Task<> TileBarScaler::SizeToLevel(engine::Ref<engine::RectTransform> bar,
                                          int (*slots)(const LevelConfig&)) {
  co_await foundation::AsyncUtils::WaitUntil([] { return CoreGameServices::GameConfig() != nullptr; });
  co_await foundation::AsyncUtils::WaitUntil([] { return CoreGameServices::ActiveLevelConfig() != nullptr; });
  // Looked up only after the waits, since the bar may have gone meanwhile.
  engine::RectTransform* rect = bar.Get();
  if (!rect) co_return;
  const float width = static_cast<float>(slots(*CoreGameServices::ActiveLevelConfig()) *
                                         CoreGameServices::GameConfig()->tileBarXStep);
  rect->SetSize({width, rect->size().y});
}

void TileBarScaler::Awake() {
  engine::Spawn(
      this, SizeToLevel(barRectTransform, [](const LevelConfig& level) { return level.CachedTileBarSize; }));
}

}  // namespace core_game
