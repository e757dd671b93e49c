/*
 * Tests how a stored level is made ready for play: trimmed to whole sets, its set list revised and
 * shuffled, its tiles retyped at random, and then queued into a TileDataModelRepo. Most tests
 * build a level in code, put it in the fixture's LevelRepo and run PrepareLevel, or
 * InitializeLevel, which also queues the tiles. Preparation changes the level inside the repo, so
 * tests that need the earlier state copy it first. Random choices come from SeededRandom where any
 * draw will do, or from ScriptedRandom where the exact draws and their ranges are checked.
 */
#include "core_game/level_loading/level_initializer.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/core_game/test_random.h"

namespace {
using namespace core_game;
using testing_support::ScriptedRandom;
using testing_support::SeededRandom;

// Gives every type a Normal entry first and then overrides the reaction of the bonus types, so the
// order of the loops matters. A type named in both lists ends up as a lucky plant. By default
// there is one type of each bonus kind.
TileRepo Catalogue(std::vector<TileType> coins = {TileType::Coin},
                   std::vector<TileType> luckyPlants = {TileType::Tree}) {
  TileRepo repo;
  for (TileType t : AllTileTypes())
    repo.TileConfigs[t] = {t, TileReactionType::Normal, "tiles/" + std::string(TileTypeName(t))};
  for (TileType t : coins) repo.TileConfigs[t].reactionType = TileReactionType::Coin;
  for (TileType t : luckyPlants) repo.TileConfigs[t].reactionType = TileReactionType::LuckyPLant;
  return repo;
}

// A level of one tile type, its layers holding the given numbers of tiles in a row each.
LevelConfig Level(std::vector<int> layerSizes, TileType type = TileType::Cup) {
  // Tiles stand two columns apart and each layer is shifted by one column and one row, so no two
  // share a cell: layer 0 starts at (-8, 0), (-6, 0) and layer 1 at (-7, 1), (-5, 1).
  LevelConfig level;
  for (size_t l = 0; l < layerSizes.size(); ++l) {
    level.AddNewLayer();
    for (int i = 0; i < layerSizes[l]; ++i)
      level.layers.back().tiles.push_back(
          {type, TileGridPosition(2 * i - 8 + static_cast<int>(l), static_cast<int>(l))});
  }
  return level;
}

// Empty layers are kept as 0, so {3, 0} and {3} stay distinct, which the trimming test relies on.
std::vector<int> LayerSizes(const LevelConfig& level) {
  std::vector<int> sizes;
  for (const auto& l : level.layers) sizes.push_back(static_cast<int>(l.tiles.size()));
  return sizes;
}

std::map<TileType, int> TypeCounts(const LevelConfig& level) {
  std::map<TileType, int> counts;
  for (const auto& l : level.layers)
    for (const auto& t : l.tiles) ++counts[t.tileType];
  return counts;
}

class LevelInitializerTest : public ::testing::Test {
 protected:
  // Makes the level the only one in the repo, at index 0. The result points into that repo, so it
  // must be read before the next call replaces the levels.
  LevelInitializer::PreparedLevel Prepare(LevelConfig level, int playerScore = 0) {
    repo.levels = {std::move(level)};
    return initializer.PrepareLevel(repo, 0, tiles, game, playerScore, random);
  }
  LevelRepo repo;
  TileRepo tiles = Catalogue();
  GameConfig game;
  // A fixed seed keeps the runs repeatable; successive calls within a test continue the same
  // sequence.
  SeededRandom random{7};
  LevelInitializer initializer;
};

TEST_F(LevelInitializerTest, TrimsTheTopToWholeSets) {
  struct Case {
    std::vector<int> layers;
    int matchCount;
    std::vector<int> expected;
  } cases[] = {
      {{12, 8}, 3, {12, 6}},                                      // 20 tiles: two come off the top, 18 remain
      {{5, 0}, 3, {3}},                                           // the empty top layer goes first
      {{9, 3}, 3, {9, 3}},   {{7}, 4, {4}}, {{3, 1}, 3, {3, 0}},  // an emptied layer stays
  };
  for (const auto& c : cases) {
    LevelConfig level = Level(c.layers);
    level.TileMatchCount = c.matchCount;
    auto prepared = Prepare(level);
    EXPECT_EQ(LayerSizes(*prepared.level), c.expected);
    // The count is taken before the trim: {5, 0} reports 2 layers although one is left.
    EXPECT_EQ(prepared.layerCountBeforeTrim, static_cast<int>(c.layers.size()));
    EXPECT_EQ(prepared.level, &repo.levels[0]) << "the level is changed where it is kept";
  }
}

TEST_F(LevelInitializerTest, ASecondLoadOfTheSameLevelTrimsNothingAndRetypesAnew) {
  LevelConfig level = Level({12, 8});
  level.goingToRandomizeBeforeStart = true;
  // Two entries of 4 ask for 24 tiles while 18 remain after the trim. The last 4 is dropped,
  // leaving 12, and two 1s fill the rest, hence {1, 1, 4} below.
  level.numberOfSetOfPairs = {4, 4};
  repo.levels = {level};
  // Each load fills a repo of its own, so the second starts with none of the first one's tiles.
  TileDataModelRepo first, second;
  initializer.InitializeLevel(repo, 0, tiles, game, 0, random, first);
  // Taken by value, because the second load shuffles the list in the repo itself.
  auto sets = repo.levels[0].numberOfSetOfPairs;
  EXPECT_EQ(repo.levels[0].GetLevelTileNumber(), 18);
  initializer.InitializeLevel(repo, 0, tiles, game, 0, random, second);
  EXPECT_EQ(repo.levels[0].GetLevelTileNumber(), 18);
  EXPECT_EQ(initializer.GetActiveLevelTileNumber(), 18);
  // The entries are shuffled at each load, so the two lists can be compared only without regard to
  // order.
  auto sorted = [](std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(repo.levels[0].numberOfSetOfPairs), sorted(sets));
  EXPECT_EQ(sorted(sets), (std::vector<int>{1, 1, 4}));
}

TEST(ReviseRandomizeConfig, MakesTheSetsDescribeTheTilesThenShuffles) {
  struct Case {
    int tiles;
    std::vector<int> sets;
    // The values the random source hands out, one for each shuffle draw.
    std::vector<int> script;
    std::vector<int> expected;
  } cases[] = {
      {9, {2, 2}, {1}, {2, 1}},  // 12 > 9: drop the last; 6 < 9: add a 1; the draw of 1 keeps the order
      {9, {2, 2}, {0}, {1, 2}}, {9, {}, {0, 0}, {1, 1, 1}}, {9, {1, 1, 1, 1, 1}, {2, 1}, {1, 1, 1}},
      {6, {2}, {}, {2}},
  };
  for (const auto& c : cases) {
    LevelConfig level = Level({c.tiles});
    level.numberOfSetOfPairs = c.sets;
    ScriptedRandom random(c.script);
    // Called directly, without the trim before it, so the tile counts in the table are already
    // multiples of three.
    LevelInitializer::ReviseRandomizeConfig(level, random);
    EXPECT_EQ(level.numberOfSetOfPairs, c.expected);
    // One draw per position from the end, each over the positions not yet fixed.
    std::vector<std::pair<int, int>> draws;
    // Three entries need draws over (0, 3) and (0, 2); a single entry needs none, which is why the
    // last row has an empty script.
    for (int n = static_cast<int>(c.expected.size()); n >= 2; --n) draws.emplace_back(0, n);
    EXPECT_EQ(random.ranges, draws);
  }
}

TEST_F(LevelInitializerTest, CoinAndLuckyPlantSetsAreReservedOnlyWhenAllowed) {
  // The score is compared with these numbers directly, and reaching them is enough: 4 is too early
  // for coins and 5 is not, 9 is too early for lucky plants and 10 is not.
  game.coinStartLevel = 5;
  game.luckyPlantStartLevel = 10;
  struct Case {
    bool hasCoin, hasLuckyPlant;
    int playerScore;
    int coinTiles, luckyPlantTiles;
  } cases[] = {
      {true, false, 4, 0, 0},  // below the coin start level
      {true, false, 5, 3, 0}, {false, true, 50, 0, 3}, {false, false, 50, 0, 0},
      {true, true, 9, 3, 0},  {true, true, 10, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.playerScore) + (c.hasCoin ? " coin" : "") +
                 (c.hasLuckyPlant ? " lucky" : ""));
    // One run could miss the bonus types by luck; twenty seeds make it likely that a type wrongly
    // left in the random choice shows up.
    for (unsigned seed = 0; seed < 20; ++seed) {
      // All 18 tiles start as Coin, so a tile that retyping missed would raise the coin count.
      LevelConfig level = Level({9, 9}, TileType::Coin);
      level.goingToRandomizeBeforeStart = true;
      // Six entries of one set each, which is exactly 18 tiles. Every type present must then have
      // 3, so an entry that reused a type would show as 6.
      level.numberOfSetOfPairs = {1, 1, 1, 1, 1, 1};
      level.HasCoin = c.hasCoin;
      level.HasLuckyPlant = c.hasLuckyPlant;
      repo.levels = {level};
      SeededRandom seeded(seed);
      auto counts = TypeCounts(*initializer.PrepareLevel(repo, 0, tiles, game, c.playerScore, seeded).level);
      for (const auto& [type, count] : counts) EXPECT_EQ(count, 3) << TileTypeName(type);
      // These lookups come after the loop on purpose: operator[] adds an absent type with 0, which
      // would fail the check that each count is 3.
      EXPECT_EQ(counts[TileType::Coin], c.coinTiles);
      EXPECT_EQ(counts[TileType::Tree], c.luckyPlantTiles);
    }
  }
}

TEST_F(LevelInitializerTest, ExcludedBonusTypesAreNeverDrawnAtRandom) {
  game.coinStartLevel = 5;
  LevelConfig level = Level({9});
  level.goingToRandomizeBeforeStart = true;
  level.numberOfSetOfPairs = {1, 1, 1};
  level.HasCoin = true;
  repo.levels = {level};
  // With three entries, the shuffle draws 2 over (0, 3) and 1 over (0, 2) leave each entry in
  // place.
  ScriptedRandom scripted({2, 1, 13, 13, 13});  // two shuffle draws, then three type draws
  // HasCoin is on, but a score of 4 is below the start of 5, so Coin must be left out of the
  // random choice as well as not being reserved.
  auto counts = TypeCounts(*initializer.PrepareLevel(repo, 0, tiles, game, 4, scripted).level);
  // The draws choose among the 28 types that are neither coin nor lucky plant, fewer each time.
  ASSERT_GE(scripted.ranges.size(), 5u);
  EXPECT_EQ(scripted.ranges[2], std::make_pair(0, 28));
  EXPECT_EQ(scripted.ranges[3], std::make_pair(0, 27));
  EXPECT_EQ(scripted.ranges[4], std::make_pair(0, 26));
  // Uses count rather than operator[], so that the map is not changed by asking.
  EXPECT_EQ(counts.count(TileType::Coin), 0u);
  EXPECT_EQ(counts.count(TileType::Tree), 0u);
  // Index 13 of what is left: Lotus..Carpet, Flower..wheat, then inscription (Tree and Coin skipped).
  EXPECT_EQ(counts[TileType::inscription], 3);
}

TEST_F(LevelInitializerTest, TheCoinTypeTakesTheFirstShuffledEntryAndNoOther) {
  for (int keep : {0, 1}) {
    LevelConfig level = Level({9});
    level.goingToRandomizeBeforeStart = true;
    level.numberOfSetOfPairs = {2, 1};
    level.HasCoin = true;
    repo.levels = {level};
    ScriptedRandom scripted({keep});  // 0 swaps the two entries, 1 keeps them
    // The score of 0 is enough here, since this test leaves the coin start level at its default.
    auto counts = TypeCounts(*initializer.PrepareLevel(repo, 0, tiles, game, 0, scripted).level);
    // Swapping {2, 1} gives {1, 2}, so Coin gets one set, 3 tiles; keeping the order gives it two
    // sets, 6 tiles.
    int first = keep ? 2 : 1;
    EXPECT_EQ(counts[TileType::Coin], first * 3);
    // The other entry went to one random type; the deal draws among the types still owed tiles.
    EXPECT_EQ(counts.size(), 2u);
    // Draw 0 was the shuffle, so draw 1 is the type for the second entry. It ranges over 28 types
    // because neither Coin nor the lucky plant is among them.
    EXPECT_EQ(scripted.ranges[1], std::make_pair(0, 28));
  }
}

// HasCoin matters only to retyping. The level does not ask for that, and six tiles need no trim,
// so it passes through unchanged.
TEST_F(LevelInitializerTest, WithoutRetypingTheDesignersCoinTilesStay) {
  LevelConfig level = Level({6}, TileType::Coin);
  level.HasCoin = false;
  auto counts = TypeCounts(*Prepare(level, 0).level);
  EXPECT_EQ(counts[TileType::Coin], 6);
}

TEST_F(LevelInitializerTest, RetypingFailsWhenTheSetsCannotBeDealt) {
  tiles = Catalogue({TileType::Coin, TileType::Moon});
  // The set list is left empty and is filled up to one entry for the three tiles. The first coin
  // type takes it and the second finds none.
  LevelConfig twoCoins = Level({3});
  twoCoins.goingToRandomizeBeforeStart = true;
  twoCoins.HasCoin = true;
  EXPECT_THROW(Prepare(twoCoins), std::out_of_range);  // one set, two coin types

  tiles = Catalogue();
  // 93 tiles are exactly 31 sets of 3, so neither the trim nor the revision shortens the list
  // before the types are drawn.
  LevelConfig tooMany = Level({93});
  tooMany.goingToRandomizeBeforeStart = true;
  tooMany.numberOfSetOfPairs.assign(31, 1);  // 31 types wanted, 28 to choose from
  try {
    Prepare(tooMany);
    FAIL() << "expected the random choice to fail";
  } catch (const std::logic_error& e) {
    // std::out_of_range, thrown in the case above, is itself a std::logic_error, so the message is
    // what tells this failure apart.
    EXPECT_STREQ(e.what(), "No available values to select from.");
  }
}

TEST_F(LevelInitializerTest, RefusesLevelsThatCannotBePlayedNamingTheLevel) {
  auto withMatchCount = [](int m) {
    LevelConfig l = Level({9});
    l.TileMatchCount = m;
    return l;
  };
  LevelConfig noLayers;
  LevelConfig emptyLayers = Level({0, 0});
  LevelConfig zeroSet = Level({9});
  zeroSet.goingToRandomizeBeforeStart = true;
  // The entries add up to 3 sets, which fits the 9 tiles, so the zero entry alone is the reason
  // for refusal.
  zeroSet.numberOfSetOfPairs = {2, 0, 1};
  LevelConfig hugeSet = zeroSet;
  // Three times this number does not fit in a 32-bit int, so the entry has to be refused by a
  // check that does not wrap around. Being a copy of zeroSet, the level keeps its randomize flag.
  hugeSet.numberOfSetOfPairs = {1, 2147483647};
  struct Case {
    LevelConfig level;
    std::string why;
  } cases[] = {
      {withMatchCount(0), "TileMatchCount is 0"},
      {withMatchCount(-3), "TileMatchCount is -3"},
      {noLayers, "no layers"},
      {emptyLayers, "0 tiles"},
      {zeroSet, "numberOfSetOfPairs holds 0"},
      {hugeSet, "numberOfSetOfPairs holds 2147483647 sets of 3, more than its 9 tiles can hold"},
  };
  for (const auto& c : cases) {
    // The level under test sits behind two others so that the message must name index 2, not a
    // default 0.
    repo.levels = {LevelConfig(), LevelConfig(), c.level};
    LevelConfig before = c.level;
    try {
      initializer.PrepareLevel(repo, 2, tiles, game, 0, random);
      ADD_FAILURE() << "accepted a level with " << c.why;
    } catch (const std::invalid_argument& e) {
      std::string what = e.what();
      // The space after the number keeps a longer one, such as 20, from matching.
      EXPECT_NE(what.find("Level 2 "), std::string::npos) << what;
      EXPECT_NE(what.find(c.why), std::string::npos) << what;
    }
    EXPECT_EQ(repo.levels[2].GetLevelTileNumber(), before.GetLevelTileNumber())
        << "a refused level is left as it was";
  }
  // The repo still holds the three levels of the last case, so 3 is just past the end. A bad index
  // is a different exception from a bad level.
  EXPECT_THROW(initializer.PrepareLevel(repo, 3, tiles, game, 0, random), std::out_of_range);
  EXPECT_THROW(initializer.PrepareLevel(repo, -1, tiles, game, 0, random), std::out_of_range);
}

TEST_F(LevelInitializerTest, QueuesEveryTileBottomLayerFirstAndLoadsEachPictureOnce) {
  LevelConfig level;
  level.AddNewLayer();
  level.AddNewLayer();
  // Each type has only two tiles, but the trim looks at the total: 6 is two whole sets, so all of
  // them stay and keep their types.
  level.layers[0].tiles = {{TileType::Sun, {0, 0}}, {TileType::Moon, {2, 0}}, {TileType::Sun, {4, 0}}};
  level.layers[1].tiles = {{TileType::Star, {1, 1}}, {TileType::Moon, {3, 1}}, {TileType::Star, {5, 1}}};
  repo.levels = {level};
  std::vector<std::string> loads;
  TileDataModelRepo state;
  initializer.InitializeLevel(repo, 0, tiles, game, 0, random, state, [&](const std::string& key) {
    loads.push_back(key);
    return std::make_shared<engine::Sprite>();
  });
  // In order of first use: the second Sun and both later repeats cause no further load.
  EXPECT_EQ(loads, (std::vector<std::string>{"tiles/Sun", "tiles/Moon", "tiles/Star"}));
  EXPECT_EQ(state.TileSpriteCollection.size(), 3u);
  std::vector<TileStateKey> order;
  for (const auto& e : state.TileStateCollection) {
    order.push_back(e.key);
    EXPECT_EQ(e.value.state, TileState::AwaitingForPlacing);
  }
  EXPECT_EQ(order, (std::vector<TileStateKey>{
                       {{0, 0}, 0}, {{2, 0}, 0}, {{4, 0}, 0}, {{1, 1}, 1}, {{3, 1}, 1}, {{5, 1}, 1}}));
  // The key includes the layer as well as the cell, and both must match for the lookup.
  EXPECT_EQ(state.TileStateCollection.At({{3, 1}, 1}).type, TileType::Moon);
  EXPECT_EQ(initializer.GetActiveLevelTileNumber(), 6);
  EXPECT_EQ(initializer.GetActiveLevelLayerNumber(), 2);
}

TEST_F(LevelInitializerTest, QueueingStopsAtADuplicateCellAMissingTypeOrAMissingPicture) {
  LevelConfig duplicate = Level({3});
  // The third tile moves onto the first one's cell in the same layer, so both get the same key.
  duplicate.layers[0].tiles[2].tileGridPosition = duplicate.layers[0].tiles[0].tileGridPosition;
  TileDataModelRepo a;
  EXPECT_THROW(initializer.QueueTilesForGenerating(duplicate, a, tiles), std::invalid_argument);

  TileRepo partial = tiles;
  // The level's tiles are all Cup, so removing this one entry leaves the first tile without a
  // config. No loader is passed, so pictures play no part in this failure.
  partial.TileConfigs.erase(TileType::Cup);
  TileDataModelRepo b;
  EXPECT_THROW(initializer.QueueTilesForGenerating(Level({3}), b, partial), std::out_of_range);

  // The level and the catalogue are valid here; the loader returning null is the sole cause.
  TileDataModelRepo c;
  EXPECT_THROW(
      initializer.QueueTilesForGenerating(Level({3}), c, tiles, [](const std::string&) { return nullptr; }),
      std::runtime_error);
}

}  // namespace
