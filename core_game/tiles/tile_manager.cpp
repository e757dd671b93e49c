#include "core_game/tiles/tile_manager.h"

#include <cstdlib>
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
}  // namespace

TileManager::TileManager(TileDataModelRepo& repo, ITileViewListener* listener)
    : _repo(repo), _listener(listener) {}

AssignTileResult TileManager::AssignTile(const PlaceTileFn& place) {
  AssignTileResult result;
  SortStateCollectionByGridPositionY();
  for (const auto& entry : _repo.TileStateCollection) {
    if (entry.value.state != TileState::AwaitingForPlacing) continue;
    result.key = entry.key;
    result.type = entry.value.type;
    break;
  }
  if (!result.key) return result;
  if (place) place(*result.key, result.type);
  _repo.TileStateCollection.SetState(*result.key, TileState::PlacedInGame);
  for (const auto& entry : _repo.TileStateCollection)
    if (entry.value.state == TileState::AwaitingForPlacing) return result;
  result.cover = RunCoverPass();
  return result;
}

TileMoveResult TileManager::UseTile(const TileStateKey& key, bool isSneakyUseTile) {
  TileState from = _repo.TileStateCollection.At(key).state;
  if (from != TileState::PlacedInGame && from != TileState::Cached) {
    engine::Debug::LogWarning("UseTile refused: the tile at " + ToString(key) + " is " + StateName(from));
    return {};
  }
  if (!isSneakyUseTile) OnUseTile.Invoke();
  if (_listener) _listener->OnTileUsing(key, from);
  ChangeTileStateInActiveRepo(key, TileState::Collected);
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
  for (const auto& entry : _repo.TileStateCollection)
    if (entry.value.state == TileState::PlacedInGame) TestTile(entry.key, &result);
  return result;
}

bool TileManager::CheckTileActiveness(const TileStateKey& key) {
  return TestTile(key, nullptr);
}

bool TileManager::TestTile(const TileStateKey& key, CoverPassResult* result) {
  bool isFree = !IsTileCovered(key);
  if (_listener) _listener->SetTileInteractable(key.position, key.layer, isFree);
  auto [it, inserted] = _isFree.try_emplace(key, false);
  if (it->second != isFree && result) (isFree ? result->becameFree : result->becameCovered).push_back(key);
  it->second = isFree;
  return isFree;
}

bool TileManager::IsTileCovered(const TileStateKey& key) const {
  for (const auto& entry : _repo.TileStateCollection) {
    if (entry.value.state != TileState::PlacedInGame || entry.key.layer <= key.layer) continue;
    if (std::abs(entry.key.position.x - key.position.x) <= 1 &&
        std::abs(entry.key.position.y - key.position.y) <= 1)
      return true;
  }
  return false;
}

void TileManager::CheckAuraTileActiveness(const TileStateKey& key) {
  for (const auto& entry : _repo.TileStateCollection) {
    if (entry.value.state != TileState::PlacedInGame) continue;
    bool sameCell = entry.key.position == key.position;
    bool lowerNeighbour = entry.key.layer < key.layer && key.position.GetIsNeighbor(entry.key.position);
    if (sameCell || lowerNeighbour) CheckTileActiveness(entry.key);
  }
}

void TileManager::ChangeTileStateInActiveRepo(const TileStateKey& key, TileState state) {
  _repo.TileStateCollection.SetState(key, state);
}

void TileManager::CheckAllActivnessOnLastAssign() {
  for (const auto& entry : _repo.TileStateCollection)
    if (entry.value.state == TileState::AwaitingForPlacing) return;
  RunCoverPass();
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
