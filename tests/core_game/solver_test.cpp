#include "tests/core_game/solver.h"

#include <gtest/gtest.h>

#include <set>

namespace {
using namespace core_game;

// Sets of two. A pile of seven tiles of seven types on one cell, over the partner of each: the pile must
// come off first, which puts seven unfinished tiles in the bar.
LevelConfig PileOverItsPartners() {
  LevelConfig level;
  level.TileMatchCount = 2;
  for (int l = 0; l < 8; ++l) level.AddNewLayer();
  const TileType types[] = {TileType::Sun, TileType::Moon, TileType::Star, TileType::Cup,
                            TileType::Jar, TileType::Ring, TileType::Brush};
  const TileGridPosition around[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}};
  for (int i = 0; i < 7; ++i) {
    level.layers[1 + i].tiles.push_back({types[i], {0, 0}});
    level.layers[0].tiles.push_back({types[i], around[i]});
  }
  return level;
}

TEST(LevelSolver, FindsNoWinWhenTheBarMustOverflowAndOneWhenItHasRoom) {
  LevelConfig level = PileOverItsPartners();
  testing_support::SolverResult seven = testing_support::LevelSolver(level, 7).Solve();
  EXPECT_FALSE(seven.solved);
  EXPECT_FALSE(seven.budgetExhausted);
  EXPECT_FALSE(testing_support::SolveLevel(level, 7).has_value());

  auto taps = testing_support::SolveLevel(level, 8);
  ASSERT_TRUE(taps.has_value());
  ASSERT_EQ(taps->size(), 14u);
  std::set<std::pair<int, int>> seen;  // (layer, x * 100 + y)
  for (int i = 0; i < 7; ++i) EXPECT_EQ((*taps)[i].layer, 7 - i) << "the pile comes off top first";
  for (const auto& t : *taps) EXPECT_TRUE(seen.insert({t.layer, t.position.x * 100 + t.position.y}).second);
}

// Played on from the middle: what the bar already holds counts against its room and toward its sets.
TEST(LevelSolver, CountsTheTilesAlreadyInTheBar) {
  LevelConfig level = PileOverItsPartners();
  // With room for eight the pile can come off, unless a tile is already in the bar.
  EXPECT_TRUE(testing_support::SolveLevel(level, 8).has_value());
  EXPECT_FALSE(testing_support::SolveLevel(level, 8, {TileType::Lotus}).has_value());

  // Two free pairs and one Sun in the bar with sets of three: the Sun's set needs both free Suns.
  LevelConfig pairs;
  pairs.TileMatchCount = 3;
  pairs.AddNewLayer();
  pairs.layers[0].tiles = {{TileType::Sun, {0, 0}},
                           {TileType::Sun, {3, 0}},
                           {TileType::Moon, {6, 0}},
                           {TileType::Moon, {9, 0}},
                           {TileType::Moon, {12, 0}}};
  EXPECT_FALSE(testing_support::SolveLevel(pairs, 3).has_value()) << "an empty bar never finishes the Suns";
  auto taps = testing_support::SolveLevel(pairs, 3, {TileType::Sun});
  ASSERT_TRUE(taps.has_value());
  EXPECT_EQ(taps->size(), 5u);
}

TEST(LevelSolver, RefusesBoardsItCannotHold) {
  LevelConfig big;
  big.AddNewLayer();
  for (int i = 0; i <= testing_support::LevelSolver::kMaxTiles; ++i)
    big.layers[0].tiles.push_back({TileType::Cup, {2 * i, 0}});
  EXPECT_FALSE(testing_support::LevelSolver(big, 7).Solve().error.empty());
}

}  // namespace
