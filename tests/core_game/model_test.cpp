/*
 * Checks the core game's plain data types without a scene: grid positions, level layers, the JSON
 * form of the configs, the tile repository and the tile state table. Each test builds its own
 * values, so none depends on another having run. Positions come first because the rule fixed
 * there, that a cell is its x and y alone, carries over to the keys of the state table further
 * down. The JSON tests read text into a record, check the values and defaults, and in places write
 * the record out again to compare. Failures are told apart by exception type as well as by being
 * thrown.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "core_game/model/game_config.h"
#include "core_game/model/level_config.h"
#include "core_game/model/level_repo.h"
#include "core_game/model/tile_repo.h"
#include "core_game/model/tile_state_table.h"

namespace {
using namespace core_game;
using Offset = TileGridPosition::OffsetPosition;

// Sets both offset fields independently, so a test can pair a raised flag with any direction, or a
// direction with the flag down.
TileGridPosition WithOffset(int x, int y, bool flag, Offset offset) {
  TileGridPosition p(x, y);
  p.hasTopLayerOffsetEffect = flag;
  p.topLayerOffset = offset;
  return p;
}

TEST(TileGridPosition, EqualityAndHashIgnoreTheOffsetFields) {
  TileGridPosition plain(3, -2);
  // The three variants change the flag alone or with the direction, and the direction with the
  // flag down, so neither field can slip into equality or the hash unnoticed.
  for (auto other : {WithOffset(3, -2, true, Offset::TopLeft), WithOffset(3, -2, false, Offset::Right),
                     WithOffset(3, -2, true, Offset::Top)}) {
    EXPECT_EQ(plain, other);
    EXPECT_EQ(std::hash<TileGridPosition>{}(plain), std::hash<TileGridPosition>{}(other));
  }
  // The same two numbers swapped must be another cell: (3, -2) is not (-2, 3).
  EXPECT_NE(plain, TileGridPosition(-2, 3));
  // Equal cells must collapse to one entry, which needs equality and the hash to agree.
  std::unordered_set<TileGridPosition> cells{plain, WithOffset(3, -2, true, Offset::Bottom)};
  EXPECT_EQ(cells.size(), 1u);
  // The table's key follows the same rule.
  EXPECT_EQ((TileStateKey{plain, 1}), (TileStateKey{WithOffset(3, -2, true, Offset::Left), 1}));
  // The second part of the key still counts, so one cell can hold an entry on layer 1 and another
  // on layer 2.
  EXPECT_NE((TileStateKey{plain, 1}), (TileStateKey{plain, 2}));
}

TEST(TileGridPosition, NeighboursAreTheEightCellsOneStepAwayInTheirOrder) {
  TileGridPosition c(4, 4);
  auto n = c.GetNeighbors();
  // The order is part of the contract, since the loop compares by index. With y growing upwards it
  // runs left, lower left, right, upper right, lower right, upper left, below, above.
  const std::pair<int, int> expected[] = {{3, 4}, {3, 3}, {5, 4}, {5, 5}, {5, 3}, {3, 5}, {4, 3}, {4, 5}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(n[i].x, expected[i].first);
    EXPECT_EQ(n[i].y, expected[i].second);
    EXPECT_FALSE(n[i].hasTopLayerOffsetEffect);
    // Each neighbour is asked about again with offset fields set, which must not change the
    // answer.
    EXPECT_TRUE(c.GetIsNeighbor(WithOffset(n[i].x, n[i].y, true, Offset::BottomRight)));
  }
  EXPECT_FALSE(c.GetIsNeighbor(c));
  EXPECT_FALSE(c.GetIsNeighbor(WithOffset(4, 4, true, Offset::Top)));
  for (auto far : {TileGridPosition(6, 4), TileGridPosition(4, 6), TileGridPosition(2, 2)})
    EXPECT_FALSE(c.GetIsNeighbor(far)) << far.x << "," << far.y;

  // A second-step neighbour is two cells away, here on both axes; (5, 5) is only one step off and
  // belongs to the first ring.
  EXPECT_TRUE(c.GetIsSecondStepNeighbor(TileGridPosition(6, 6)));
  EXPECT_FALSE(c.GetIsSecondStepNeighbor(TileGridPosition(5, 5)));
  // Lower means a smaller y: from (4, 4) the cell two steps down is (4, 2), while (4, 6) lies
  // above.
  EXPECT_TRUE(c.GetHasSecondStepLowerNeighbor(TileGridPosition(4, 2)));
  EXPECT_FALSE(c.GetHasSecondStepLowerNeighbor(TileGridPosition(4, 6)));
  EXPECT_EQ(c.GetSecondStepLowerNeighbor(), TileGridPosition(4, 2));
}

TEST(TileGridPosition, OffsetFollowsTheDirectionOnlyWhenTheFlagIsSet) {
  // All eight directions as unit steps, diagonals moving one on both axes, so the flag can be
  // tested on and off for each.
  const std::pair<Offset, Vector2Int> table[] = {
      {Offset::Top, {0, 1}},          {Offset::Bottom, {0, -1}},  {Offset::Left, {-1, 0}},
      {Offset::Right, {1, 0}},        {Offset::TopRight, {1, 1}}, {Offset::BottomRight, {1, -1}},
      {Offset::BottomLeft, {-1, -1}}, {Offset::TopLeft, {-1, 1}},
  };
  for (const auto& [offset, vector] : table) {
    EXPECT_EQ(WithOffset(0, 0, true, offset).GetOffset(), vector) << static_cast<int>(offset);
    EXPECT_EQ(WithOffset(0, 0, false, offset).GetOffset(), (Vector2Int{0, 0})) << static_cast<int>(offset);
  }
  // 8 is one past the last direction. With the flag up it has to be looked up and throws; with the
  // flag down the direction is not consulted and the offset is zero.
  EXPECT_THROW(WithOffset(0, 0, true, static_cast<Offset>(8)).GetOffset(), std::out_of_range);
  EXPECT_EQ(WithOffset(0, 0, false, static_cast<Offset>(8)).GetOffset(), (Vector2Int{0, 0}));
}

// Builds one layer per size, from the bottom up, with tiles at x = 0, 2, 4 and so on. For {5, 0}
// that is a layer ending at x = 8 with an empty layer on top of it.
LevelConfig LevelWithLayerSizes(std::initializer_list<int> sizes) {
  LevelConfig level;
  for (int size : sizes) {
    level.AddNewLayer();
    for (int i = 0; i < size; ++i)
      level.layers.back().tiles.push_back({TileType::Cup, TileGridPosition(2 * i, 0)});
  }
  return level;
}

TEST(LevelConfig, RemoveTopTileDropsAnEmptyTopLayerFirst) {
  LevelConfig level = LevelWithLayerSizes({5, 0});
  // One call does both steps: the empty layer goes, then the tile at x = 8 of the layer below,
  // leaving four tiles with x = 6 last.
  level.RemoveTopTile();
  ASSERT_EQ(level.GetLayerNumber(), 1);
  EXPECT_EQ(level.GetLevelTileNumber(), 4);
  EXPECT_EQ(level.layers[0].tiles.back().tileGridPosition.x, 6);  // the last tile went

  LevelConfig emptied = LevelWithLayerSizes({2, 1});
  // The first call takes the top layer's only tile and leaves the layer empty. The second drops
  // that layer and takes a tile from the one below, so its two tiles become one.
  emptied.RemoveTopTile();
  EXPECT_EQ(emptied.GetLayerNumber(), 2);  // stays until the next call
  emptied.RemoveTopTile();
  EXPECT_EQ(emptied.GetLayerNumber(), 1);
  EXPECT_EQ(emptied.GetLevelTileNumber(), 1);
}

TEST(LevelConfig, RemoveTopTileFailsWithoutATileInTheTwoTopLayers) {
  LevelConfig none;
  EXPECT_THROW(none.RemoveTopTile(), std::out_of_range);
  // A call gets past one empty layer at most, so the three tiles at the bottom are out of reach
  // here and the call throws.
  LevelConfig twoEmpty = LevelWithLayerSizes({3, 0, 0});
  EXPECT_THROW(twoEmpty.RemoveTopTile(), std::out_of_range);
  LevelConfig oneEmpty = LevelWithLayerSizes({0});
  EXPECT_THROW(oneEmpty.RemoveTopTile(), std::out_of_range);
}

TEST(LevelConfig, EditingHelpers) {
  LevelConfig level;
  level.levelLayersWidthRange = 9;
  level.layerNumber = 3;
  // Brings the list up to layerNumber. The new layers take their _x from levelLayersWidthRange;
  // the 19 in _y is a default, as nothing here sets it.
  level.SyncLayerList();
  ASSERT_EQ(level.GetLayerNumber(), 3);
  EXPECT_EQ(level.layers[2]._x, 9);
  EXPECT_EQ(level.layers[2]._y, 19);
  level.layerNumber = 1;
  level.SyncLayerList();
  EXPECT_EQ(level.GetLayerNumber(), 3);  // never drops a layer

  level.layers[0].tiles = {{TileType::Sun, {0, 0}}, {TileType::Moon, {2, 0}}};
  level.layers[1].tiles = {{TileType::Moon, {1, 1}}, {TileType::Brush, {3, 1}}, {TileType::Sun, {5, 1}}};
  // Types are listed once, in the order they are first met going up the layers: Sun and Moon from
  // the first, then only Brush from the second.
  EXPECT_EQ(level.GetAllLevelTypes(),
            (std::vector<TileType>{TileType::Sun, TileType::Moon, TileType::Brush}));
  // The clones are independent copies, so editing one must leave the level's own tile as it was.
  auto clones = level.layers[1].GetCloneTiles();
  clones[0].tileType = TileType::Ring;
  EXPECT_EQ(level.layers[1].tiles[0].tileType, TileType::Moon);
}

TEST(GameConfigJson, AbsentMembersKeepTheirDefaults) {
  // Only CoinWorth is present, so every other value checked below has to come from the record's
  // defaults.
  GameConfig c = nlohmann::json::parse(R"({"CoinWorth": 250})").get<GameConfig>();
  EXPECT_EQ(c.tileBarXStep, 119);
  EXPECT_EQ(c.tileBarYStep, 118);
  for (int start :
       {c.cacheFromBarPowerupStartLevel, c.cacheFromGamePowerupStartLevel, c.magnetPowerupStartLevel,
        c.plusOnePowerupStartLevel, c.coinStartLevel, c.luckyPlantStartLevel})
    EXPECT_EQ(start, 0);
  EXPECT_FLOAT_EQ(c.TileBarOffset, 12.66f);
  EXPECT_EQ(c.CoinWorth, 250);
  EXPECT_EQ(c.AdReturnToGameNumber, 1);
  EXPECT_EQ(c.ReturnToGameNumber, 3);
  EXPECT_EQ(c.ReturnToGameCost, 900);
  // Text that is valid JSON but not an object is refused with invalid_argument, apart from the
  // out_of_range used for numbers that do not fit.
  EXPECT_THROW(nlohmann::json::parse("[1]").get<GameConfig>(), std::invalid_argument);
}

TEST(GameConfigJson, ANumberTheFieldCannotHoldRefusesTheTextNamingTheMember) {
  // Each of these used to be cast: 4294967297 read as 1, and 1e300 is undefined behaviour.
  for (const char* text : {R"({"ReturnToGameCost": 1e300})", R"({"ReturnToGameCost": -1e300})",
                           R"({"CoinWorth": 4294967297})", R"({"CoinWorth": -2147483649})",
                           R"({"CoinWorth": 2147483648.0})", R"({"CoinWorth": 18446744073709551615})"}) {
    SCOPED_TRACE(text);
    try {
      (void)nlohmann::json::parse(text).get<GameConfig>();
      // Getting this far means the number was accepted.
      ADD_FAILURE() << "read";
    } catch (const std::out_of_range& e) {
      // Each text has a single member, so its first key is the name the message must contain.
      EXPECT_NE(std::string(e.what()).find(nlohmann::json::parse(text).begin().key()), std::string::npos);
    }
  }
  // The two ends of the 32-bit range are still accepted, and a fraction that fits is cut towards
  // zero: 7.9 reads as 7.
  GameConfig edges =
      nlohmann::json::parse(
          R"({"CoinWorth": 2147483647, "ReturnToGameCost": -2147483648, "ReturnToGameNumber": 7.9})")
          .get<GameConfig>();
  EXPECT_EQ(edges.CoinWorth, 2147483647);
  EXPECT_EQ(edges.ReturnToGameCost, -2147483648);
  EXPECT_EQ(edges.ReturnToGameNumber, 7);
  // A list of counts is held to the same rule, element by element.
  EXPECT_THROW(nlohmann::json::parse(R"({"numberOfSetOfPairs": [2, 1e300]})").get<LevelConfig>(),
               std::out_of_range);
}

TEST(GameConfigJson, ExportWritesTheFieldsInOrderAndRoundTrips) {
  GameConfig c;
  c.magnetPowerupStartLevel = 7;
  // Compared as text because the order of the members matters, and parsing into nlohmann::json
  // would sort them by name. It also fixes the float as 12.66, without the extra digits it would
  // show once widened to a double.
  EXPECT_EQ(c.ExportConfig(),
            R"({"tileBarXStep":119,"tileBarYStep":118,"cacheFromBarPowerupStartLevel":0,)"
            R"("cacheFromGamePowerupStartLevel":0,"magnetPowerupStartLevel":7,"plusOnePowerupStartLevel":0,)"
            R"("coinStartLevel":0,"luckyPlantStartLevel":0,"TileBarOffset":12.66,"CoinWorth":100,)"
            R"("AdReturnToGameNumber":1,"ReturnToGameNumber":3,"ReturnToGameCost":900})");
  // The escaped form is itself a JSON string, so parsing it once gives back the plain export.
  EXPECT_EQ(nlohmann::json::parse(c.ExportEscapedConfig()).get<std::string>(), c.ExportConfig());
  GameConfig back = nlohmann::json::parse(c.ExportConfig()).get<GameConfig>();
  EXPECT_EQ(back.magnetPowerupStartLevel, 7);
  EXPECT_FLOAT_EQ(back.TileBarOffset, 12.66f);
}

TEST(LevelJson, ReadsTheDesignersFieldsAndKeepsDefaultsForTheRest) {
  auto j = nlohmann::json::parse(R"({
    "levelTag": 2, "TileMatchCount": 4, "goingToRandomizeBeforeStart": true, "numberOfSetOfPairs": [2, 1],
    "HasLuckyPlant": true, "unknownMember": 5,
    "layers": [{"_x": 17, "_y": 19, "tiles": [
      {"tileType": 14, "tileGridPosition": {"x": -3, "y": 9, "hasTopLayerOffsetEffect": true, "topLayerOffset": 4}},
      {"tileType": 8}]}]})");
  LevelConfig level = j.get<LevelConfig>();
  // Enumerations are read from their numbers: tag 2 is veryHard, and further down tile type 14 is
  // Coin and offset 4 is TopRight.
  EXPECT_EQ(level.levelTag, LevelTag::veryHard);
  EXPECT_EQ(level.TileMatchCount, 4);
  // From here on some members are absent from the text and must show their defaults; unknownMember
  // is simply passed over.
  EXPECT_EQ(level.TileBarSize, 7);
  EXPECT_EQ(level.CachedTileBarSize, 8);
  EXPECT_FLOAT_EQ(level.levelZoomSize, 1);
  EXPECT_EQ(level.initAnimationType, "Features.CoreGame.Script.HumbleObject.Animation.RandomAnimationPlayer");
  EXPECT_TRUE(level.goingToRandomizeBeforeStart);
  EXPECT_EQ(level.numberOfSetOfPairs, (std::vector<int>{2, 1}));
  EXPECT_FALSE(level.HasCoin);
  EXPECT_TRUE(level.HasLuckyPlant);
  ASSERT_EQ(level.GetLevelTileNumber(), 2);
  const auto& first = level.layers[0].tiles[0];
  EXPECT_EQ(first.tileType, TileType::Coin);
  EXPECT_EQ(first.tileGridPosition.x, -3);
  EXPECT_EQ(first.tileGridPosition.topLayerOffset, Offset::TopRight);
  EXPECT_TRUE(first.tileGridPosition.hasTopLayerOffsetEffect);
  EXPECT_EQ(level.layers[0].tiles[1].tileType, TileType::Tree);
  // The second tile gives no position at all and lands on (0, 0).
  EXPECT_EQ(level.layers[0].tiles[1].tileGridPosition, TileGridPosition(0, 0));

  // Written back with enumerations as numbers and the records' own field names.
  nlohmann::json out = LevelRepo{{level}};
  const auto& written = out["levels"][0];
  EXPECT_EQ(written["levelTag"], 2);
  EXPECT_EQ(written["layers"][0]["_x"], 17);
  EXPECT_EQ(written["layers"][0]["tiles"][0]["tileGridPosition"]["topLayerOffset"], 4);
  EXPECT_EQ(written["levelZoomSize"], 1.0);
  // Comparing the JSON of the reread level with the first output covers every written field,
  // including those not checked by name above.
  LevelConfig again = written.get<LevelConfig>();
  EXPECT_EQ(nlohmann::json(again), written);
}

TEST(TileRepo, JsonKeysAreTypeNumbersOrNamesAndLookupsNameWhatIsMissing) {
  // One entry is keyed by number and one by name. The Tree entry says tileType 3, which is Cup, to
  // show what happens when key and content disagree.
  TileRepo repo = nlohmann::json::parse(R"({"TileConfigs": {
      "14": {"tileType": 14, "reactionType": 1, "spriteKey": "tiles/Coin"},
      "Tree": {"tileType": 3, "reactionType": 2, "spriteKey": "tiles/Tree"}}})")
                      .get<TileRepo>();
  EXPECT_EQ(repo.GetReactionType(TileType::Coin), TileReactionType::Coin);
  EXPECT_EQ(repo.GetTileConfig(TileType::Tree).spriteKey, "tiles/Tree");
  EXPECT_EQ(repo.GetTileConfig(TileType::Tree).tileType, TileType::Cup);
  // Reading keeps the entry's own type; SyncData then overwrites it with the key, so Cup becomes
  // Tree while the reaction type stays.
  repo.SyncData();
  EXPECT_EQ(repo.GetTileConfig(TileType::Tree).tileType, TileType::Tree);
  EXPECT_EQ(repo.GetTileConfig(TileType::Tree).reactionType, TileReactionType::LuckyPLant);
  try {
    repo.GetTileConfig(TileType::Lotus);
    FAIL() << "expected a missing-key error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("Lotus"), std::string::npos) << e.what();
  }
  // Keys are written as numbers even where they were read as names: Tree comes back as "8".
  EXPECT_EQ(nlohmann::json(repo)["TileConfigs"]["8"]["spriteKey"], "tiles/Tree");
  EXPECT_THROW(nlohmann::json::parse(R"({"TileConfigs": {"Dragon": {}}})").get<TileRepo>(),
               std::invalid_argument);
}

TEST(TileStateTable, KeepsInsertionOrderRefusesDuplicatesAndSortsStably) {
  TileStateTable table;
  table.Add({{1, 5}, 0}, {TileType::Cup, TileState::AwaitingForPlacing});
  table.Add({{2, 7}, 0}, {TileType::Jar, TileState::AwaitingForPlacing});
  table.Add({{2, 5}, 0}, {TileType::Sun, TileState::AwaitingForPlacing});
  table.Add({{1, 5}, 1}, {TileType::Sun, TileState::AwaitingForPlacing});  // same cell, other layer
  // The offset fields do not count in the key, so this is (1, 5) on layer 0 again and is refused.
  EXPECT_THROW(table.Add({WithOffset(1, 5, true, Offset::Left), 0}, {}), std::invalid_argument);
  EXPECT_THROW(table.At({{9, 9}, 0}), std::out_of_range);
  // Setting the state of an absent key throws and does not add an entry.
  EXPECT_THROW(table.SetState({{9, 9}, 0}, TileState::Matched), std::out_of_range);

  // Sorts by y, highest first. (2, 7) moves to the front, and the three entries with y = 5 keep
  // the order they were added in.
  table.StableSort([](const auto& a, const auto& b) { return a.key.position.y > b.key.position.y; });
  std::vector<TileStateKey> order;
  for (const auto& e : table) order.push_back(e.key);
  EXPECT_EQ(order, (std::vector<TileStateKey>{{{2, 7}, 0}, {{1, 5}, 0}, {{2, 5}, 0}, {{1, 5}, 1}}));
  table.SetState({{2, 5}, 0}, TileState::Collected);  // the index follows the new order
  EXPECT_EQ(table.At({{2, 5}, 0}), (TileStateValue{TileType::Sun, TileState::Collected}));
  EXPECT_EQ(table.At({{1, 5}, 0}).state, TileState::AwaitingForPlacing);
}

}  // namespace
