#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core_game/model/tile_grid_position.h"
#include "core_game/model/tile_state.h"
#include "core_game/model/tile_type.h"

namespace core_game {

// A tile of the level being played is named by its cell and its layer number.
struct TileStateKey {
  TileGridPosition position;
  int layer = 0;
  bool operator==(const TileStateKey&) const = default;
};

struct TileStateValue {
  TileType type = TileType::Lotus;
  TileState state = TileState::AwaitingForPlacing;
  bool operator==(const TileStateValue&) const = default;
};

std::string ToString(const TileStateKey& key);

}  // namespace core_game

template <>
struct std::hash<core_game::TileStateKey> {
  size_t operator()(const core_game::TileStateKey& k) const noexcept {
    return std::hash<core_game::TileGridPosition>{}(k.position) * 31 + static_cast<size_t>(k.layer);
  }
};

namespace core_game {

// The tile state table: one entry per tile, enumerated in insertion order until the table is rebuilt
// in a new order. Placement takes the first waiting entry, so the order is behaviour, not cosmetics.
class TileStateTable {
 public:
  struct Entry {
    TileStateKey key;
    TileStateValue value;
  };
  using const_iterator = std::vector<Entry>::const_iterator;

  // Throws std::invalid_argument when the cell and layer already hold a tile.
  void Add(const TileStateKey& key, const TileStateValue& value);
  bool Contains(const TileStateKey& key) const { return _index.count(key) != 0; }
  // Throw std::out_of_range naming the key when the table has no such tile.
  const TileStateValue& At(const TileStateKey& key) const;
  void SetState(const TileStateKey& key, TileState state);

  size_t Size() const { return _entries.size(); }
  // Entries still waiting for a view.
  size_t Waiting() const { return _waiting; }
  // Changes whenever entries are added, reordered or removed, or one goes back to waiting: a position
  // found at one revision still names the same entry, and no earlier entry started waiting, while the
  // revision holds.
  uint64_t Revision() const { return _revision; }
  bool Empty() const { return _entries.empty(); }
  const Entry& Back() const { return _entries.back(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }
  void Clear();

  // Rebuilds the table in the order of `less`; entries that compare equal keep their order.
  void StableSort(const std::function<bool(const Entry&, const Entry&)>& less);

 private:
  size_t IndexOf(const TileStateKey& key) const;
  void Reindex();

  std::vector<Entry> _entries;
  std::unordered_map<TileStateKey, size_t> _index;
  size_t _waiting = 0;
  uint64_t _revision = 0;
};

}  // namespace core_game
