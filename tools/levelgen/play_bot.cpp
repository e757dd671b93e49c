/*
 * Estimates how often a simple greedy player wins a level. The level's tiles become a graph of
 * which tile covers which, built once; each game then walks that graph with its own countdown of
 * covers, taking one free tile at a time until the board is empty or the bar is full. One random
 * stream runs through all deals and games, so the rate depends on the order of draws as well as on
 * the seed.
 */
#include "play_bot.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core_game/level_loading/level_initializer.h"
#include "core_game/model/game_config.h"
#include "core_game/model/tile_repo.h"
#include "level_generator.h"
#include "seeded_random.h"
#include "tests/core_game/solver.h"

namespace levelgen {

using core_game::LevelConfig;
using core_game::TileType;

namespace {

// The catalogue's reactions as the generator deals them; the bot cares only which tiles share a type.
const core_game::TileRepo& BotTileRepo() {
  // A function-local static, built on the first call and shared by later deals.
  static const core_game::TileRepo repo = [] {
    core_game::TileRepo r;
    for (TileType t : core_game::AllTileTypes()) {
      auto reaction = t == LevelGenerator::kCoinType         ? core_game::TileReactionType::Coin
                      : t == LevelGenerator::kLuckyPlantType ? core_game::TileReactionType::LuckyPLant
                                                             : core_game::TileReactionType::Normal;
      r.TileConfigs[t] = {t, reaction, ""};
    }
    return r;
  }();
  return repo;
}

struct Tile {
  int layer;
  int x, y;
};

class Game {
 public:
  explicit Game(const LevelConfig& level) : _setSize(level.TileMatchCount), _barSize(level.TileBarSize) {
    for (int l = 0; l < level.GetLayerNumber(); ++l)
      for (const auto& t : level.layers[l].tiles)
        _tiles.push_back({l, t.tileGridPosition.x, t.tileGridPosition.y});
    const int n = static_cast<int>(_tiles.size());
    // Positions count half tiles, so two tiles overlap when they differ by at most 1 on both axes:
    // one at x 4 reaches those below at x 3, 4 and 5. Tiles in the same layer do not block each
    // other.
    _covers.assign(n, {});
    _coverCount.assign(n, 0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (_tiles[j].layer > _tiles[i].layer && std::abs(_tiles[j].x - _tiles[i].x) <= 1 &&
            std::abs(_tiles[j].y - _tiles[i].y) <= 1) {
          _covers[j].push_back(i);
          ++_coverCount[i];
        }
  }

  // types: each tile's type, in the level's layer and list order.
  bool Play(const std::vector<int>& types, SeededRandom& random) const {
    const int n = static_cast<int>(_tiles.size());
    // A working copy of the counts keeps the game reusable, which is why this method can be const.
    std::vector<int> coverCount = _coverCount, free;
    for (int i = 0; i < n; ++i)
      if (coverCount[i] == 0) free.push_back(i);
    std::vector<int> bar(core_game::kTileTypeCount, 0), freeOfType(core_game::kTileTypeCount, 0);
    std::vector<int> best;
    int inBar = 0;
    for (int taken = 0; taken < n; ++taken) {
      if (free.empty()) return false;
      std::fill(freeOfType.begin(), freeOfType.end(), 0);
      for (int i : free) ++freeOfType[types[i]];
      // A tile whose set the bar and the board can finish now, the fuller the better; else one that
      // builds on the bar; else the type the board shows most of.
      int bestScore = -1;
      for (int k = 0; k < static_cast<int>(free.size()); ++k) {
        int type = types[free[k]];
        // With sets of 3, two in the bar and one free score 1002, none in the bar and three free
        // 1000, one in the bar and one free 101.
        int score =
            bar[type] + freeOfType[type] >= _setSize ? 1000 + bar[type] : 100 * bar[type] + freeOfType[type];
        if (score > bestScore) {
          bestScore = score;
          best.clear();
        }
        if (score == bestScore) best.push_back(k);
      }
      int pick = best[random.RangeInt(0, static_cast<int>(best.size()))];
      int tile = free[pick];
      // Swap with the last and pop: the order of the free list carries no meaning beyond which
      // tile a random draw hits.
      free[pick] = free.back();
      free.pop_back();
      int& have = bar[types[tile]];
      if (++have == _setSize) {
        have = 0;
        // The tile just taken was not added to the count, so just the earlier ones leave: 2 for a
        // set of 3.
        inBar -= _setSize - 1;
      } else if (++inBar >= _barSize) {
        // The match is tested first, so a tile that completes a set may enter the last slot; one
        // that does not loses.
        return false;
      }
      for (int below : _covers[tile])
        if (--coverCount[below] == 0) free.push_back(below);
    }
    return true;
  }

 private:
  int _setSize, _barSize;
  std::vector<Tile> _tiles;
  std::vector<std::vector<int>> _covers;
  std::vector<int> _coverCount;
};

std::vector<int> TypesOf(const LevelConfig& level) {
  std::vector<int> types;
  for (const auto& layer : level.layers)
    for (const auto& t : layer.tiles) types.push_back(static_cast<int>(t.tileType));
  return types;
}

}  // namespace

double PlayBot::ClearRate(const LevelConfig& authored, int games, uint64_t seed) {
  LevelConfig level = authored;
  core_game::LevelInitializer::RevisionForLevelPossibility(level);
  if (level.GetLevelTileNumber() == 0 || level.TileMatchCount < 1 || games < 1) return 0;
  // The stacking is computed once for all games, so a new deal may change the types but not the
  // tiles' number or order.
  const Game game(level);
  SeededRandom random(seed);
  const core_game::GameConfig settings;  // every start level 0: coins and lucky plants dealt
  std::vector<int> types = TypesOf(level);
  int wins = 0;
  for (int g = 0; g < games; ++g) {
    if (level.goingToRandomizeBeforeStart) {
      // Each deal starts from the level itself, not from the previous deal.
      LevelConfig deal = level;
      core_game::LevelInitializer::RandomizeLevelBeforeGameStart(deal, BotTileRepo(), settings, 0, random);
      types = TypesOf(deal);
    }
    if (game.Play(types, random)) ++wins;
  }
  return static_cast<double>(wins) / games;
}

long SolverNodes(const LevelConfig& level) {
  return core_game::testing_support::LevelSolver(level, level.TileBarSize).Solve().nodes;
}

}  // namespace levelgen
