#pragma once
// An exact solver for a level's board, for tests: can the level be won by taps alone (no powerups),
// and in which order? It searches over the free tiles, the bar holding for each type the tiles taken so
// far modulo the set size; a position is the set of tiles taken, and positions found lost are
// remembered. Independent of the level generator on purpose.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core_game/model/level_config.h"

namespace core_game::testing_support {

struct SolverTap {
  TileGridPosition position;
  int layer = 0;
};

struct SolverResult {
  bool solved = false;
  // True when the search gave up at its node budget without deciding.
  bool budgetExhausted = false;
  std::vector<SolverTap> taps;  // a winning tap order when solved
  long nodes = 0;
  std::string error;  // a board the solver cannot take (too many tiles)
};

class LevelSolver {
 public:
  static constexpr int kMaxTiles = 64 * 6;

  // barSize: the bar loses when it holds this many tiles after a move's match. inBar: the types of the
  // tiles the bar already holds (a level played on from the middle), fewer than a set of each.
  LevelSolver(const LevelConfig& level, int barSize, long nodeBudget = 5'000'000,
              std::vector<TileType> inBar = {})
      : _setSize(level.TileMatchCount), _barSize(barSize), _budget(nodeBudget) {
    for (TileType t : inBar) _inBar.push_back(static_cast<int>(t));
    for (int l = 0; l < level.GetLayerNumber(); ++l)
      for (const auto& t : level.layers[l].tiles)
        _tiles.push_back({l, t.tileGridPosition, static_cast<int>(t.tileType)});
  }

  SolverResult Solve() {
    SolverResult result;
    const int n = static_cast<int>(_tiles.size());
    if (n > kMaxTiles) {
      result.error = "the solver takes at most " + std::to_string(kMaxTiles) + " tiles, the level has " +
                     std::to_string(n);
      return result;
    }
    if (_setSize < 1) {
      result.error = "TileMatchCount below 1";
      return result;
    }
    _coveredBy.assign(n, {});
    _covers.assign(n, {});
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (_tiles[j].layer > _tiles[i].layer && std::abs(_tiles[j].position.x - _tiles[i].position.x) <= 1 &&
            std::abs(_tiles[j].position.y - _tiles[i].position.y) <= 1) {
          Set(_coveredBy[i], j);
          _covers[j].push_back(i);
        }
    int maxType = 0;
    for (const auto& t : _tiles) maxType = std::max(maxType, t.type);
    for (int t : _inBar) maxType = std::max(maxType, t);
    _bar.assign(maxType + 1, 0);
    for (int t : _inBar) ++_bar[t];
    _onBoard.assign(maxType + 1, 0);
    for (const auto& t : _tiles) ++_onBoard[t.type];
    _taken = {};
    _path.clear();
    _nodes = 0;
    _exhausted = false;
    result.solved = Search(n, static_cast<int>(_inBar.size()));
    result.budgetExhausted = _exhausted;
    result.nodes = _nodes;
    if (result.solved)
      for (int i : _path) result.taps.push_back({_tiles[i].position, _tiles[i].layer});
    return result;
  }

 private:
  using Bits = std::array<uint64_t, kMaxTiles / 64>;
  struct Tile {
    int layer;
    TileGridPosition position;
    int type;
  };
  struct BitsHash {
    size_t operator()(const Bits& b) const {
      uint64_t h = 0x9E3779B97F4A7C15ull;
      for (uint64_t w : b) h = (h ^ w) * 0x100000001B3ull + (h >> 29);
      return static_cast<size_t>(h);
    }
  };

  static void Set(Bits& b, int i) { b[i / 64] |= uint64_t{1} << (i % 64); }
  static void Clear(Bits& b, int i) { b[i / 64] &= ~(uint64_t{1} << (i % 64)); }
  static bool Has(const Bits& b, int i) { return (b[i / 64] >> (i % 64)) & 1; }
  bool IsFree(int i) const {
    for (size_t w = 0; w < _taken.size(); ++w)
      if (_coveredBy[i][w] & ~_taken[w]) return false;
    return true;
  }

  bool Search(int left, int inBar) {
    // A bar that started with tiles may be left holding some no set can finish.
    if (left == 0) return inBar == 0;
    if (_lost.count(_taken)) return false;
    if (++_nodes > _budget) {
      _exhausted = true;
      return false;
    }
    // Free tiles, with the moves that finish or build on a set in the bar tried first, then the ones
    // that uncover the most.
    struct Move {
      int tile;
      int rank;
    };
    std::vector<Move> moves;
    std::vector<int> freeOfType(_bar.size(), 0);
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(_tiles.size()); ++i)
      if (!Has(_taken, i) && IsFree(i)) {
        candidates.push_back(i);
        ++freeOfType[_tiles[i].type];
      }
    std::vector<char> leafTried(_bar.size(), 0);
    for (int i : candidates) {
      int type = _tiles[i].type;
      bool completes = _bar[type] + 1 == _setSize;
      if (!completes && inBar + 1 >= _barSize) continue;  // the bar would be full
      // Free tiles of one type that lie over nothing still on the board are interchangeable.
      bool leaf = true;
      for (int below : _covers[i])
        if (!Has(_taken, below)) {
          leaf = false;
          break;
        }
      if (leaf) {
        if (leafTried[type]) continue;
        leafTried[type] = 1;
      }
      int shortBy = _setSize - _bar[type] - freeOfType[type];  // <= 0: the set can be finished now
      int rank = completes ? 0 : _bar[type] > 0 ? 100 + shortBy : 200 + shortBy * 10;
      if (!leaf) rank -= 1;
      moves.push_back({i, rank});
    }
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Move& a, const Move& b) { return a.rank < b.rank; });
    for (const auto& m : moves) {
      int type = _tiles[m.tile].type;
      Set(_taken, m.tile);
      _path.push_back(m.tile);
      int before = _bar[type];
      _bar[type] = (before + 1) % _setSize;
      int barAfter = inBar + 1 - (_bar[type] == 0 ? _setSize : 0);
      if (Search(left - 1, barAfter)) return true;
      _bar[type] = before;
      _path.pop_back();
      Clear(_taken, m.tile);
      if (_exhausted) return false;
    }
    _lost.insert(_taken);
    return false;
  }

  int _setSize;
  int _barSize;
  long _budget;
  std::vector<Tile> _tiles;
  std::vector<Bits> _coveredBy;
  std::vector<std::vector<int>> _covers;
  std::vector<int> _bar, _onBoard, _inBar;
  Bits _taken{};
  std::vector<int> _path;
  std::unordered_set<Bits, BitsHash> _lost;
  long _nodes = 0;
  bool _exhausted = false;
};

// A winning tap order for `level` with a bar of `barSize`, or nothing when there is none.
inline std::optional<std::vector<SolverTap>> SolveLevel(const LevelConfig& level, int barSize = 7,
                                                        std::vector<TileType> inBar = {}) {
  SolverResult r = LevelSolver(level, barSize, 5'000'000, std::move(inBar)).Solve();
  if (!r.solved) return std::nullopt;
  return r.taps;
}

}  // namespace core_game::testing_support
