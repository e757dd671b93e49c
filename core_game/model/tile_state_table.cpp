/*
 * Keeps the level's tiles in a vector that fixes their order, with a hash map from key to vector
 * index for lookup. A count of waiting entries and a revision number are kept alongside, and each
 * method that changes the vector must keep them and the map in step with it.
 */
#include "core_game/model/tile_state_table.h"

#include <algorithm>
#include <stdexcept>

namespace core_game {

std::string ToString(const TileStateKey& key) {
  return "(" + std::to_string(key.position.x) + ", " + std::to_string(key.position.y) + ") on layer " +
         std::to_string(key.layer);
}

void TileStateTable::Add(const TileStateKey& key, const TileStateValue& value) {
  // The key is claimed first, with the index the new entry is about to get, so a duplicate throws
  // before anything has changed.
  if (!_index.emplace(key, _entries.size()).second)
    throw std::invalid_argument("The tile state table already holds a tile at " + ToString(key));
  _entries.push_back({key, value});
  if (value.state == TileState::AwaitingForPlacing) ++_waiting;
  ++_revision;
}

size_t TileStateTable::IndexOf(const TileStateKey& key) const {
  auto it = _index.find(key);
  if (it == _index.end()) throw std::out_of_range("The tile state table has no tile at " + ToString(key));
  return it->second;
}

const TileStateValue& TileStateTable::At(const TileStateKey& key) const {
  return _entries[IndexOf(key)].value;
}

void TileStateTable::SetState(const TileStateKey& key, TileState state) {
  TileState& current = _entries[IndexOf(key)].value.state;
  const bool wasWaiting = current == TileState::AwaitingForPlacing;
  const bool waits = state == TileState::AwaitingForPlacing;
  current = state;
  if (wasWaiting == waits) return;
  if (waits) {
    ++_waiting;
    // Going back to waiting bumps the revision because this entry may now come before a remembered
    // search position; leaving the wait cannot, so it only lowers the count.
    ++_revision;
  } else {
    --_waiting;
  }
}

void TileStateTable::Clear() {
  _entries.clear();
  _index.clear();
  _waiting = 0;
  ++_revision;
}

void TileStateTable::StableSort(const std::function<bool(const Entry&, const Entry&)>& less) {
  std::stable_sort(_entries.begin(), _entries.end(), less);
  // Sorting moves entries but keeps the set of keys, so rewriting each stored index is enough.
  Reindex();
  ++_revision;
}

void TileStateTable::Reindex() {
  for (size_t i = 0; i < _entries.size(); ++i) _index[_entries[i].key] = i;
}

}  // namespace core_game
