#include "tools/levelgen/play_bot.h"

#include <gtest/gtest.h>

namespace {
using core_game::LevelConfig;
using core_game::TileType;
using levelgen::PlayBot;

LevelConfig OneLayer(int setSize, int barSize, std::vector<core_game::TileDataModel> tiles) {
  LevelConfig level;
  level.TileMatchCount = setSize;
  level.TileBarSize = barSize;
  level.AddNewLayer();
  level.layers[0].tiles = std::move(tiles);
  return level;
}

// Sets of two. A pile of seven types on one cell over the partner of each: the pile must come off first,
// which puts seven unfinished tiles in the bar.
LevelConfig PileOverItsPartners(int barSize) {
  LevelConfig level = OneLayer(2, barSize, {});
  for (int l = 0; l < 7; ++l) level.AddNewLayer();
  const TileType types[] = {TileType::Sun, TileType::Moon, TileType::Star, TileType::Cup,
                            TileType::Jar, TileType::Ring, TileType::Brush};
  const core_game::TileGridPosition around[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}};
  for (int i = 0; i < 7; ++i) {
    level.layers[1 + i].tiles.push_back({types[i], {0, 0}});
    level.layers[0].tiles.push_back({types[i], around[i]});
  }
  return level;
}

TEST(PlayBot, LosesWhenTheBarMustOverflowAndFinishesSetsFirst) {
  EXPECT_EQ(PlayBot::ClearRate(PileOverItsPartners(7)), 0.0);
  EXPECT_EQ(PlayBot::ClearRate(PileOverItsPartners(8)), 1.0);
  // Three free pairs and a bar lost at two unfinished tiles: only finishing each pair at once wins, which
  // a player tapping at random does a third of the time.
  LevelConfig pairs = OneLayer(2, 2,
                               {{TileType::Sun, {0, 0}},
                                {TileType::Moon, {2, 0}},
                                {TileType::Star, {4, 0}},
                                {TileType::Sun, {6, 0}},
                                {TileType::Moon, {8, 0}},
                                {TileType::Star, {10, 0}}});
  EXPECT_EQ(PlayBot::ClearRate(pairs), 1.0);
}

TEST(PlayBot, PlaysANewDealEachGameOfARetypedLevelAndRepeatsForASeed) {
  // Re-typed, the pile may hold both tiles of a type, one on the other, and such deals can be won.
  LevelConfig level = PileOverItsPartners(7);
  level.goingToRandomizeBeforeStart = true;
  level.numberOfSetOfPairs = std::vector<int>(7, 1);
  double rate = PlayBot::ClearRate(level);
  EXPECT_GT(rate, 0.0) << "measured on the authored deal only";
  EXPECT_LT(rate, 1.0);
  EXPECT_EQ(PlayBot::ClearRate(level), rate);
  EXPECT_NE(PlayBot::ClearRate(level, PlayBot::kGames, PlayBot::kSeed + 1), rate);
  EXPECT_EQ(level.numberOfSetOfPairs, std::vector<int>(7, 1)) << "the measured level is left as it was";
  EXPECT_EQ(level.layers[1].tiles[0].tileType, TileType::Sun);
}

}  // namespace
