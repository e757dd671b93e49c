/*
 * Decides which slot a parked tile gets, remembers it and has the bar view move the tile there.
 * The map is the only record of what is parked; the other lookups and the release all go through
 * FindSlot. The row serves the bookkeeping alone, as the view is given just the column.
 */
#include "core_game/cache_bar/cache_tile_manager.h"

#include <algorithm>

#include "core_game/board/tile_handler.h"
#include "core_game/cache_bar/cached_tile_bar_view.h"
#include "core_game/model/level_config.h"
#include "core_game/services/core_game_services.h"

namespace core_game {

CacheTileManager::Slot CacheTileManager::FindOrCreateEmptyPosition() const {
  const int columns = CoreGameServices::ActiveLevelConfig()->CachedTileBarSize;
  int maxRow = 0;
  for (const auto& [slot, tile] : _cacheTiles) maxRow = std::max(maxRow, slot.first);
  // With 3 columns and tiles at (0, 0) and (0, 2) the result is (0, 1); with all three taken it is
  // (1, 0). An empty map gives (0, 0).
  for (int row = 0; row <= maxRow; ++row)
    for (int column = 0; column < columns; ++column)
      if (!_cacheTiles.count({row, column})) return {row, column};
  return {maxRow + 1, 0};
}

void CacheTileManager::CacheTile(TileHandler& tile) {
  const Slot slot = FindOrCreateEmptyPosition();
  // Recorded before any drawing, so the tile counts as parked even when the scene has no bar view.
  _cacheTiles[slot] = &tile;
  CachedTileBarView* bar = CoreGameServices::CachedTileBarView().Get();
  if (bar) bar->AddToTileBar(tile.transform());
  tile.ReScaleForBars();
  if (bar) bar->MoveIntoBar(tile.transform(), slot.second);
}

// Searches by the tile's address. The result points at the map's own key, so it must not be used
// after that slot is erased.
const CacheTileManager::Slot* CacheTileManager::FindSlot(const TileHandler& tile) const {
  for (const auto& [slot, parked] : _cacheTiles)
    if (parked.Get() == &tile) return &slot;
  return nullptr;
}

void CacheTileManager::UnCacheTile(const TileHandler& tile) {
  if (const Slot* slot = FindSlot(tile)) _cacheTiles.erase(*slot);
}

bool CacheTileManager::IsCachedHandler(const TileHandler& tile) const {
  return FindSlot(tile) != nullptr;
}

}  // namespace core_game
