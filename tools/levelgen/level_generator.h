#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "board.h"
#include "core_game/model/level_config.h"
#include "core_game/model/level_repo.h"
#include "level_plan.h"
#include "seeded_random.h"

namespace levelgen {

// Builds levels that can be won without powerups. The geometry comes from the plan's theme; then the
// board is peeled in an order a player could tap (only free tiles, each freeing what it alone covered)
// and the types are dealt along that order so that the bar never holds more than the plan's share of
// unfinished tiles. That order is therefore a win. The playing bot then measures how hard the level
// plays, and the pressure (board size, types, sets under way) moves until it lies in the tag's band.
class LevelGenerator {
 public:
  static constexpr core_game::TileType kCoinType = core_game::TileType::Coin;
  static constexpr core_game::TileType kLuckyPlantType = core_game::TileType::Tree;

  explicit LevelGenerator(uint64_t seed) : _random(seed) {}

  core_game::LevelRepo Generate(const std::vector<LevelPlan>& plans);
  // A level whose measured clear rate lies in its tag's band, no higher than `ceiling`, and as near the
  // plan's target as a few tries find.
  core_game::LevelConfig GenerateLevel(const LevelPlan& plan, double ceiling = 1.0);

 private:
  static constexpr int kMaxPressure = 10;
  static constexpr int kQuickGames = 100;
  static constexpr int kAttempts = 32;
  static constexpr double kNearEnough = 0.04;

  static LevelPlan Pressed(const LevelPlan& plan, int pressure);
  core_game::LevelConfig Candidate(const LevelPlan& plan, int pressure);
  Board BuildBoard(const LevelPlan& plan, double scale, int layers) const;
  Board FitBoard(const LevelPlan& plan) const;
  void TrimToWholeSets(Board& board, int setSize) const;
  std::vector<int> PeelOrder(const std::vector<BoardTile>& tiles);
  std::vector<core_game::TileType> DealAlong(const std::vector<int>& order, const LevelPlan& plan,
                                             std::vector<int>& setsPerType,
                                             std::vector<core_game::TileType>& typesUsed);

  SeededRandom _random;
  // The boards of the level being made, by the tile count and layers they were fitted to.
  std::map<std::pair<int, int>, Board> _boards;
  double _lastRate = 0;
};

}  // namespace levelgen
