#pragma once
#include "core_game/model/tile_state_table.h"

namespace core_game {

// What the tile manager asks of the board's views. The board registers itself with the manager and
// unregisters when it goes, so the manager never calls a destroyed board.
class ITileViewListener {
 public:
  virtual ~ITileViewListener() = default;
  // After a cover test: bright and tappable, or grey and untappable. A tile whose view is already gone
  // is skipped by the implementation.
  virtual void SetTileInteractable(const TileGridPosition& position, int layer, bool interactable) = 0;
  // A tile in state `from` is being used, before its entry becomes Collected: the view makes itself
  // untappable, settles its lucky-plant cover, and leaves its cache-bar slot when `from` is Cached.
  virtual void OnTileUsing(const TileStateKey& key, TileState from) {}
  // A tile in state `from` is being parked, before its entry becomes Cached: the view makes itself
  // tappable and settles its lucky-plant cover.
  virtual void OnTileCaching(const TileStateKey& key, TileState from) {}
};

}  // namespace core_game
