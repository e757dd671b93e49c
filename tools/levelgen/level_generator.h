#pragma once
#include <cstdint>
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
// unfinished tiles. That order is therefore a win.
class LevelGenerator {
 public:
  static constexpr core_game::TileType kCoinType = core_game::TileType::Coin;
  static constexpr core_game::TileType kLuckyPlantType = core_game::TileType::Tree;

  explicit LevelGenerator(uint64_t seed) : _random(seed) {}

  core_game::LevelRepo Generate(const std::vector<LevelPlan>& plans);
  core_game::LevelConfig GenerateLevel(const LevelPlan& plan);

 private:
  Board BuildBoard(const LevelPlan& plan, double scale, int layers) const;
  Board FitBoard(const LevelPlan& plan) const;
  void TrimToWholeSets(Board& board, int setSize) const;
  std::vector<int> PeelOrder(const std::vector<BoardTile>& tiles);
  // How often a plain greedy player (finish a set when it can, else build on what the bar and the
  // board show) wins the dealt board: the measure of difficulty the tags are matched against.
  double GreedyWinRate(const std::vector<BoardTile>& tiles, const std::vector<core_game::TileType>& types,
                       int playouts);
  std::vector<core_game::TileType> DealAlong(const std::vector<int>& order, const LevelPlan& plan,
                                             std::vector<int>& setsPerType,
                                             std::vector<core_game::TileType>& typesUsed);

  SeededRandom _random;
};

}  // namespace levelgen
