/*
 * Places parked tiles in the row by column and starts the sizing of the bar's backing. A tile
 * should be made a child of the row before it is moved, since the move's goal is in its parent's
 * local space.
 */
#include "core_game/cache_bar/cached_tile_bar_view.h"

#include "core_game/model/level_config.h"
#include "core_game/tile_bar/tile_bar_view.h"

namespace core_game {

void CachedTileBarView::AddToTileBar(engine::RectTransform& tile) {
  if (engine::RectTransform* row = cachedTileBar.Get()) tile.SetParent(row, true);
}

engine::Tween CachedTileBarView::MoveIntoBar(engine::RectTransform& tile, int column) {
  // Earlier tweens on the tile would otherwise keep pulling it against the new move.
  engine::DOTween::Kill(&tile);
  // Column 0 lands at x = -455 and column 2 at 2 * 130 - 455 = -195.
  engine::Tween move =
      engine::DOLocalMove(&tile, {column * kColumnStep + kFirstColumnX, 0}, TileBarView::kMoveSeconds);
  move.SetEase(engine::Ease::OutExpo).SetUpdate(true);
  return move;
}

void CacheBarScaler::Awake() {
  engine::Spawn(this, TileBarScaler::SizeToLevel(barRectTransform,
                                                 [](const LevelConfig& level) { return level.TileBarSize; }));
}

}  // namespace core_game
