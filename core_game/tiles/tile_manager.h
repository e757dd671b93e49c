#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core_game/model/tile_data_model_repo.h"
#include "core_game/tiles/i_tile_view_listener.h"
#include "foundation/utils/notification.h"

namespace core_game {

// Which placed tiles a cover pass turned free or covered, in table order.
struct CoverPassResult {
  std::vector<TileStateKey> becameFree;
  std::vector<TileStateKey> becameCovered;
};

// The outcome of using or parking a tile. A refused move changes nothing.
struct TileMoveResult {
  bool accepted = false;
  CoverPassResult cover;
};

struct AssignTileResult {
  std::optional<TileStateKey> key;  // empty when no tile was waiting
  TileType type = TileType::Lotus;
  CoverPassResult cover;  // the first cover pass, run by the last placement
};

// Keeps the tile state table of the level in step with the board: hands each new view its cell,
// decides which tiles are free (no tile of a higher layer still on the board lies on the tile's cell
// or one of its eight neighbours), and carries out using and parking a tile. The moving and the bars
// are the board's and the bars' work; this class only changes the table and tells the views.
class TileManager {
 public:
  // The view that takes a cell: moves itself onto the board, enters itself in TileHandlerCollection and
  // shows the type. Runs before the entry is marked placed.
  using PlaceTileFn = std::function<void(const TileStateKey& key, TileType type)>;

  explicit TileManager(TileDataModelRepo& repo, ITileViewListener* listener = nullptr);
  // The board sets itself here and clears it (nullptr) when it is destroyed.
  void SetListener(ITileViewListener* listener) { _listener = listener; }

  // Raised each time a tile is used, except by silent uses.
  foundation::Notification OnUseTile;

  // Gives the next waiting entry (the highest row first) to a new view, marks it placed, and runs the
  // first cover pass once nothing waits any more.
  AssignTileResult AssignTile(const PlaceTileFn& place = {});
  // Moves a placed or parked tile to the tile bar's state and re-tests the board, so tiles the used one
  // alone covered are free before it even starts to move. A tile that is anywhere else (already used,
  // matched, not placed yet) is refused and nothing changes: a tile is used at most once. Throws
  // std::out_of_range for a key the table does not hold.
  TileMoveResult UseTile(const TileStateKey& key, bool isSneakyUseTile);
  // Parks a placed tile, or one from the tile bar, in the cache bar's state; a parked tile covers
  // nothing. A tile in any other state is refused.
  TileMoveResult CacheTile(const TileStateKey& key);

  // Re-tests every placed tile, in table order.
  CoverPassResult CheckAllTilesActiveness();
  // Re-tests one tile and tells its view; returns whether it is free.
  bool CheckTileActiveness(const TileStateKey& key);
  // Re-tests the tiles on the cell and the lower-layer tiles on its neighbours.
  void CheckAuraTileActiveness(const TileStateKey& key);
  bool IsTileCovered(const TileStateKey& key) const;

  void ChangeTileStateInActiveRepo(const TileStateKey& key, TileState state);
  void CheckAllActivnessOnLastAssign();
  // Stable: equal rows keep their order.
  void SortStateCollectionByGridPositionY();
  void SortStateCollectionByLayerNumber();

 private:
  CoverPassResult RunCoverPass();
  // Tells the view of one placed tile whether it is free, and records a change of its freedom in
  // `result`.
  bool TestTile(const TileStateKey& key, bool isFree, CoverPassResult* result);

  TileDataModelRepo& _repo;
  ITileViewListener* _listener = nullptr;
  // Freedom as the views last heard it; a new view starts untappable.
  std::unordered_map<TileStateKey, bool> _isFree;
  // The table's revision when it was last put in placing order, and where the next waiting entry is
  // looked for from.
  uint64_t _placingRevision = ~uint64_t{0};
  size_t _placingCursor = 0;
};

}  // namespace core_game
