#pragma once
#include <map>
#include <utility>

#include "platform/engine/object.h"

namespace core_game {

class TileHandler;

// The cache bar's parking slots: (row, column) to the tile parked there. Columns run over the level's
// CachedTileBarSize; a further row opens only when every column of every used row is taken. Parked
// tiles never move: a freed slot is simply reused first, lowest row and column first.
class CacheTileManager {
 public:
  using Slot = std::pair<int, int>;  // (row, column)

  CacheTileManager() = default;
  CacheTileManager(const CacheTileManager&) = delete;
  CacheTileManager& operator=(const CacheTileManager&) = delete;

  // Parks the tile in the first free slot and moves it there.
  void CacheTile(TileHandler& tile);
  // Frees the slot holding the tile; nothing when none does.
  void UnCacheTile(const TileHandler& tile);
  bool IsCachedHandler(const TileHandler& tile) const;
  // The slot CacheTile will use.
  Slot FindOrCreateEmptyPosition() const;
  // The slot holding the tile, if any.
  const Slot* FindSlot(const TileHandler& tile) const;

 private:
  std::map<Slot, engine::Ref<TileHandler>> _cacheTiles;
};

}  // namespace core_game
