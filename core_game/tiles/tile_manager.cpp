/*
 * Hands out waiting tiles, moves tiles between states and works out which placed tiles are free.
 * An accepted use or parking runs in a fixed order: the view is told while the table still holds
 * the old state, the entry changes, then a cover pass re-tests the tiles still placed. The pass
 * reads cover from a CoverGrid, a snapshot that must be built anew after the table changes, and
 * compares the outcome with _isFree to report only what changed.
 */
#include "core_game/tiles/tile_manager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/engine/log.h"

namespace core_game {
namespace {
const char* StateName(TileState state) {
  switch (state) {
    case TileState::AwaitingForPlacing:
      return "AwaitingForPlacing";
    case TileState::PlacedInGame:
      return "PlacedInGame";
    case TileState::Collected:
      return "Collected";
    case TileState::Matched:
      return "Matched";
    case TileState::Cached:
      return "Cached";
  }
  return "unknown";
}

// The highest layer of a placed tile on each cell of the board, so a tile's cover is read from its own
// cell and its eight neighbours alone.
class CoverGrid {
 public:
  // The first walk finds the bounds of the placed tiles, the second the highest layer in each
  // cell. Tiles at x 2 to 5 and y 0 to 1 give a 4 by 2 grid, where (3, 1) has index 1 * 4 + 1 = 5.
  explicit CoverGrid(const TileStateTable& table) {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const auto& entry : table) {
      if (entry.value.state != TileState::PlacedInGame) continue;
      minX = std::min(minX, entry.key.position.x), maxX = std::max(maxX, entry.key.position.x);
      minY = std::min(minY, entry.key.position.y), maxY = std::max(maxY, entry.key.position.y);
    }
    // With nothing placed the width and height stay 0, so the loops in Covers never run and it
    // answers false.
    if (minX > maxX) return;
    _x0 = minX, _y0 = minY;
    _width = maxX - minX + 1, _height = maxY - minY + 1;
    // INT_MIN marks an empty cell: no layer is lower, so it covers nothing.
    _top.assign(static_cast<size_t>(_width) * _height, INT_MIN);
    for (const auto& entry : table)
      if (entry.value.state == TileState::PlacedInGame) {
        int& top = _top[Cell(entry.key.position.x - _x0, entry.key.position.y - _y0)];
        top = std::max(top, entry.key.layer);
      }
  }

  // Whether a placed tile of a higher layer lies on the tile's cell or one of its eight neighbours.
  bool Covers(const TileStateKey& key) const {
    const int cx = key.position.x - _x0, cy = key.position.y - _y0;
    // Clamping keeps the reads inside the grid even for a key outside the bounds: in a grid 4
    // wide, cx 0 reads columns 0 and 1, cx 6 none. The strict comparison stops a tile from
    // covering itself.
    for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, _height - 1); ++y)
      for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, _width - 1); ++x)
        if (_top[Cell(x, y)] > key.layer) return true;
    return false;
  }

 private:
  size_t Cell(int x, int y) const { return static_cast<size_t>(y) * _width + x; }

  int _x0 = 0, _y0 = 0, _width = 0, _height = 0;
  std::vector<int> _top;
};
}  // namespace

TileManager::TileManager(TileDataModelRepo& repo, ITileViewListener* listener)
    : _repo(repo), _listener(listener) {}

AssignTileResult TileManager::AssignTile(const PlaceTileFn& place) {
  AssignTileResult result;
  const TileStateTable& table = _repo.TileStateCollection;
  // The table is put in placing order once; while nothing reorders it or sends an entry back to
  // waiting, the next waiting entry lies at or after the last one handed out.
  if (table.Revision() != _placingRevision) {
    SortStateCollectionByGridPositionY();
    // Read after the sort, so the sort itself is not taken for a later change.
    _placingRevision = table.Revision();
    _placingCursor = 0;
  }
  auto next = std::find_if(
      table.begin() + static_cast<std::ptrdiff_t>(std::min(_placingCursor, table.Size())), table.end(),
      [](const auto& entry) { return entry.value.state == TileState::AwaitingForPlacing; });
  // The cursor stays on the entry found, not past it: if place throws, that entry is still waiting
  // and can be offered again.
  _placingCursor = static_cast<size_t>(next - table.begin());
  if (next == table.end()) return result;
  result.key = next->key;
  result.type = next->value.type;
  if (place) place(*result.key, result.type);
  _repo.TileStateCollection.SetState(*result.key, TileState::PlacedInGame);
  // A pass before the last placement could call a tile free that a later one covers.
  if (table.Waiting() > 0) return result;
  result.cover = RunCoverPass();
  return result;
}

TileMoveResult TileManager::UseTile(const TileStateKey& key, bool isSneakyUseTile) {
  TileState from = _repo.TileStateCollection.At(key).state;
  if (from != TileState::PlacedInGame && from != TileState::Cached) {
    engine::Debug::LogWarning("UseTile refused: the tile at " + ToString(key) + " is " + StateName(from));
    return {};
  }
  // Raised after the refusal test, so a refused use is not announced, and before the entry
  // changes.
  if (!isSneakyUseTile) OnUseTile.Invoke();
  if (_listener) _listener->OnTileUsing(key, from);
  ChangeTileStateInActiveRepo(key, TileState::Collected);
  // Forgets the last freedom, so a tile placed again would start as covered, like a new one.
  _isFree.erase(key);
  return {true, RunCoverPass()};
}

TileMoveResult TileManager::CacheTile(const TileStateKey& key) {
  TileState from = _repo.TileStateCollection.At(key).state;
  if (from != TileState::PlacedInGame && from != TileState::Collected) {
    engine::Debug::LogWarning("CacheTile refused: the tile at " + ToString(key) + " is " + StateName(from));
    return {};
  }
  if (_listener) _listener->OnTileCaching(key, from);
  ChangeTileStateInActiveRepo(key, TileState::Cached);
  _isFree.erase(key);
  return {true, RunCoverPass()};
}

CoverPassResult TileManager::CheckAllTilesActiveness() {
  return RunCoverPass();
}

CoverPassResult TileManager::RunCoverPass() {
  CoverPassResult result;
  const CoverGrid grid(_repo.TileStateCollection);
  for (const auto& entry : _repo.TileStateCollection)
    if (entry.value.state == TileState::PlacedInGame) TestTile(entry.key, !grid.Covers(entry.key), &result);
  return result;
}

bool TileManager::CheckTileActiveness(const TileStateKey& key) {
  return TestTile(key, !IsTileCovered(key), nullptr);
}

// The view is told on each test, changed or not; only the report is limited to changes. A tile
// tested for the first time counts as covered before, so it is reported if free and left out if
// covered.
bool TileManager::TestTile(const TileStateKey& key, bool isFree, CoverPassResult* result) {
  if (_listener) _listener->SetTileInteractable(key.position, key.layer, isFree);
  auto [it, inserted] = _isFree.try_emplace(key, false);
  if (it->second != isFree && result) (isFree ? result->becameFree : result->becameCovered).push_back(key);
  it->second = isFree;
  return isFree;
}

// Builds a whole grid for one answer; to test many tiles, share one grid as RunCoverPass does.
bool TileManager::IsTileCovered(const TileStateKey& key) const {
  return CoverGrid(_repo.TileStateCollection).Covers(key);
}

// Changes found here update _isFree without being reported, so the next full pass will not list
// them either.
void TileManager::CheckAuraTileActiveness(const TileStateKey& key) {
  const CoverGrid grid(_repo.TileStateCollection);
  for (const auto& entry : _repo.TileStateCollection) {
    if (entry.value.state != TileState::PlacedInGame) continue;
    bool sameCell = entry.key.position == key.position;
    // For a key on layer 3, a neighbour on layer 2 is re-tested but one on layer 3 is not, as the
    // key cannot cover it.
    bool lowerNeighbour = entry.key.layer < key.layer && key.position.GetIsNeighbor(entry.key.position);
    if (sameCell || lowerNeighbour) TestTile(entry.key, !grid.Covers(entry.key), nullptr);
  }
}

void TileManager::ChangeTileStateInActiveRepo(const TileStateKey& key, TileState state) {
  _repo.TileStateCollection.SetState(key, state);
}

void TileManager::CheckAllActivnessOnLastAssign() {
  if (_repo.TileStateCollection.Waiting() == 0) RunCoverPass();
}

void TileManager::SortStateCollectionByGridPositionY() {
  _repo.TileStateCollection.StableSort(
      [](const auto& a, const auto& b) { return a.key.position.y > b.key.position.y; });
}

void TileManager::SortStateCollectionByLayerNumber() {
  _repo.TileStateCollection.StableSort(
      [](const auto& a, const auto& b) { return a.key.layer < b.key.layer; });
}

}  // namespace core_game
