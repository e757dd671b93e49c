// Every level the game ships, checked as shipped: well formed, and winnable by taps alone.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core_game/animation/random_animation_player.h"
#include "core_game/level_loading/level_initializer.h"
#include "core_game/level_loading/shared_random.h"
#include "core_game/model/game_config.h"
#include "core_game/model/level_repo.h"
#include "core_game/model/tile_repo.h"
#include "core_game/tiles/tile_manager.h"
#include "kashi_build_paths.h"
#include "platform/engine/class_registry.h"
#include "platform/engine/log.h"
#include "tests/core_game/solver.h"

namespace {
using namespace core_game;

// Reads from the source tree, so the result does not depend on the working directory. A missing
// file throws with its name, and malformed JSON throws from the parser.
nlohmann::json ReadAsset(const std::string& name) {
  std::ifstream in(std::string(KASHI_SOURCE_DIR) + "/assets/config/" + name);
  if (!in) throw std::runtime_error("missing asset " + name);
  return nlohmann::json::parse(in);
}

// Parses the four config assets once for the whole suite. The tests share them through static
// pointers and must leave them unchanged, or one test's result would depend on another's.
class ShippedLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    repo = new LevelRepo(ReadAsset("LevelRepo.json").get<LevelRepo>());
    yalda = new LevelRepo(ReadAsset("YaldaLevelRepo.json").get<LevelRepo>());
    tiles = new TileRepo(ReadAsset("TileRepo.json").get<TileRepo>());
    game = new GameConfig(ReadAsset("GameConfig.json").get<GameConfig>());
  }
  static void TearDownTestSuite() {
    delete repo;
    delete yalda;
    delete tiles;
    delete game;
  }
  // Each shipped list with the fewest levels it may have: the main progression and the event's season.
  struct List {
    const char* name;
    const LevelRepo* levels;
    // Guards against a truncated or empty list, over which the per-level loops would pass after
    // checking little or nothing.
    size_t atLeast;
  };
  // Built on each call because the repo pointers are null until SetUpTestSuite has run; a static
  // table could capture the nulls.
  static std::vector<List> Lists() { return {{"LevelRepo", repo, 60}, {"YaldaLevelRepo", yalda, 30}}; }

  static LevelRepo* repo;
  static LevelRepo* yalda;
  static TileRepo* tiles;
  static GameConfig* game;
};
LevelRepo* ShippedLevels::repo = nullptr;
LevelRepo* ShippedLevels::yalda = nullptr;
TileRepo* ShippedLevels::tiles = nullptr;
GameConfig* ShippedLevels::game = nullptr;

// Plays the taps through the game's own state table and tile manager, with the bar kept as the tile bar
// keeps it; returns the first thing that goes wrong, or "".
std::string ReplayTaps(const LevelConfig& level, const TileRepo& tileRepo,
                       const std::vector<testing_support::SolverTap>& taps) {
  TileDataModelRepo state;
  LevelInitializer().QueueTilesForGenerating(level, state, tileRepo);
  TileManager manager(state);
  // AssignTile is called once for each tile of the level, before the first tap is replayed.
  for (int i = 0; i < level.GetLevelTileNumber(); ++i) manager.AssignTile();
  // Holds the unfinished tiles of each type, while inBar is their sum over all types.
  std::map<TileType, int> bar;
  int inBar = 0;
  for (size_t i = 0; i < taps.size(); ++i) {
    TileStateKey key{taps[i].position, taps[i].layer};
    std::string where = "tap " + std::to_string(i + 1) + " at " + ToString(key);
    if (manager.IsTileCovered(key)) return where + ": the tile is covered";
    if (!manager.UseTile(key, false).accepted) return where + ": the tile manager refused it";
    // The completing tile was never added to inBar, so only the other tiles of its set are
    // subtracted. With sets of three and B B C in the bar, another B takes inBar from 3 to 1. A
    // completing tap is thus allowed with six tiles in the bar, where any other tap would be the
    // seventh and lose.
    if (++bar[state.TileStateCollection.At(key).type] == level.TileMatchCount) {
      bar[state.TileStateCollection.At(key).type] = 0;
      inBar -= level.TileMatchCount - 1;
    } else if (++inBar >= 7) {
      return where + ": the bar is full";
    }
  }
  // Matches are counted only in the local bar, so in the state table a taken tile is expected to
  // stay Collected.
  for (const auto& entry : state.TileStateCollection)
    if (entry.value.state != TileState::Collected) return "a tile is left at " + ToString(entry.key);
  return "";
}

// A layer made with ranges (w, h) holds the cells the board centres on its middle: x from -(w / 2) to
// w - w / 2 - 1, y from h / 2 + 1 - h to h / 2 (for 17 x 19: -8..8 and -9..9).
bool InLayerRange(const GridLayerModel& layer, const TileGridPosition& p) {
  // Even sizes are lopsided, with the spare column on the negative side and the spare row on the
  // positive one: a 4 x 4 layer spans x -2..1 and y -1..2.
  return p.x >= -(layer._x / 2) && p.x <= layer._x - layer._x / 2 - 1 && p.y >= layer._y / 2 + 1 - layer._y &&
         p.y <= layer._y / 2;
}

TEST_F(ShippedLevels, AreWellFormed) {
  for (const List& list : Lists()) {
    ASSERT_GE(list.levels->levels.size(), list.atLeast) << list.name;
    for (size_t i = 0; i < list.levels->levels.size(); ++i) {
      SCOPED_TRACE(std::string(list.name) + " level " + std::to_string(i + 1));
      const LevelConfig& level = list.levels->levels[i];
      // Fatal, because the count is a divisor further down and zero there would be undefined.
      ASSERT_GE(level.TileMatchCount, 1);
      // ReplayTaps and the solver calls in this suite use a bar of 7, so a level with another size
      // would be judged by the wrong rule.
      EXPECT_EQ(level.TileBarSize, 7);
      EXPECT_LE(level.levelLayersWidthRange, 17);
      EXPECT_LE(level.levelLayersHeightRange, 19);
      EXPECT_FALSE(level.layers.empty());
      std::map<TileType, int> counts;
      for (size_t l = 0; l < level.layers.size(); ++l) {
        const GridLayerModel& layer = level.layers[l];
        EXPECT_LE(layer._x, level.levelLayersWidthRange);
        EXPECT_LE(layer._y, level.levelLayersHeightRange);
        // Fresh for each layer: tiles may share a cell across layers, but not within one.
        std::set<std::pair<int, int>> cells;
        for (const auto& t : layer.tiles) {
          const auto& p = t.tileGridPosition;
          EXPECT_TRUE(InLayerRange(layer, p)) << "tile at (" << p.x << ", " << p.y << ") on layer " << l;
          EXPECT_TRUE(cells.insert({p.x, p.y}).second)
              << "two tiles at (" << p.x << ", " << p.y << ") on layer " << l;
          ++counts[t.tileType];
          TileReactionType reaction = tiles->GetReactionType(t.tileType);
          // Checked in one direction only: a level may allow coins and hold no coin tile. The same
          // goes for lucky plants.
          if (reaction == TileReactionType::Coin) {
            EXPECT_TRUE(level.HasCoin) << "coin tile in a level without coins";
          }
          if (reaction == TileReactionType::LuckyPLant) {
            EXPECT_TRUE(level.HasLuckyPlant) << "lucky-plant tile in a level without lucky plants";
          }
        }
      }
      // Counts run over all layers together, since a set may be spread across them. With sets of
      // three, 9 tiles of a type pass, while 10 would leave one that can never match.
      for (const auto& [type, count] : counts)
        EXPECT_EQ(count % level.TileMatchCount, 0) << count << " tiles of type " << TileTypeName(type);
      if (level.goingToRandomizeBeforeStart) {
        int sets = 0;
        // The listed sets must use up the board exactly: 2, 3 and 1 sets of three need 18 tiles.
        for (int n : level.numberOfSetOfPairs) sets += n;
        EXPECT_EQ(sets * level.TileMatchCount, level.GetLevelTileNumber()) << "numberOfSetOfPairs";
      }
    }
  }
}

TEST_F(ShippedLevels, CanAllBeWonWithoutPowerups) {
  for (const List& list : Lists()) {
    for (size_t i = 0; i < list.levels->levels.size(); ++i) {
      SCOPED_TRACE(std::string(list.name) + " level " + std::to_string(i + 1));
      const LevelConfig& level = list.levels->levels[i];
      testing_support::SolverResult r = testing_support::LevelSolver(level, 7).Solve();
      EXPECT_TRUE(r.error.empty()) << r.error;
      // Running out of budget also reports solved as false, so this check tells an undecided level
      // from one proven unwinnable.
      EXPECT_FALSE(r.budgetExhausted) << "undecided after " << r.nodes << " positions";
      EXPECT_TRUE(r.solved) << "no winning tap order with a bar of 7";
      if (r.solved) {
        // Replaying the solver's answer through the game's own tile manager catches any difference
        // between the two in what counts as covered or free.
        EXPECT_EQ(ReplayTaps(level, *tiles, r.taps), "");
      }
    }
  }
}

// A re-typed level is played with a new deal each time, so as shipped is not enough: each stays winnable
// over many deals made the way the loader makes them, from the game's shared random source.
TEST_F(ShippedLevels, RetypedLevelsCanBeWonWhateverTheDeal) {
  for (const List& list : Lists()) {
    int retyped = 0;
    for (size_t i = 0; i < list.levels->levels.size(); ++i) {
      const LevelConfig& level = list.levels->levels[i];
      if (!level.goingToRandomizeBeforeStart) continue;
      ++retyped;
      for (unsigned seed = 0; seed < 100; ++seed) {
        SCOPED_TRACE(std::string(list.name) + " level " + std::to_string(i + 1) + ", deal " +
                     std::to_string(seed));
        // The level is copied into a repo of its own, hence index 0 below, while its real position
        // is still passed as `i`.
        LevelRepo one{{level}};
        // Reseeding for every deal ties it to the seed in the trace, so a failing deal can be
        // repeated alone.
        foundation::Random::InitState(seed);
        SharedRandom random;
        TileDataModelRepo state;
        const LevelConfig& dealt =
            LevelInitializer().InitializeLevel(one, 0, *tiles, *game, static_cast<int>(i), random, state);
        testing_support::SolverResult r = testing_support::LevelSolver(dealt, 7).Solve();
        ASSERT_TRUE(r.solved) << (r.budgetExhausted ? "undecided" : "no winning tap order");
      }
    }
    // Without a re-typed level the loop above would pass having checked nothing.
    EXPECT_GT(retyped, 0) << list.name;
  }
}

// A name the game does not know would quietly play the default intro instead of the designed one.
TEST_F(ShippedLevels, EveryLevelNamesAnIntroTheGameKnows) {
  // Has to come before the lookups, which go by the registered class names.
  RegisterLevelInitAnimators();
  for (const char* list : {"LevelRepo.json", "YaldaLevelRepo.json"}) {
    const LevelRepo levels = ReadAsset(list).get<LevelRepo>();
    for (size_t i = 0; i < levels.levels.size(); ++i) {
      SCOPED_TRACE(std::string(list) + " level " + std::to_string(i + 1));
      EXPECT_NE(engine::ClassRegistry::Create<ILevelInitAnimator>(levels.levels[i].initAnimationType),
                nullptr)
          << levels.levels[i].initAnimationType;
    }
  }
}

TEST_F(ShippedLevels, CatalogueCoversEveryTileTypeWithOneCoinAndOneLuckyPlant) {
  std::vector<TileType> coins, luckyPlants;
  for (TileType type : AllTileTypes()) {
    SCOPED_TRACE(std::string(TileTypeName(type)));
    const TileConfig& config = tiles->GetTileConfig(type);
    // Confirms that the entry returned belongs to the type asked for and is not some other type's.
    EXPECT_EQ(config.tileType, type);
    EXPECT_EQ(config.spriteKey, "tiles/" + std::string(TileTypeName(type)));
    if (config.reactionType == TileReactionType::Coin) coins.push_back(type);
    if (config.reactionType == TileReactionType::LuckyPLant) luckyPlants.push_back(type);
  }
  // Comparing whole lists fails on a missing coin type as well as on a second one.
  EXPECT_EQ(coins, std::vector<TileType>{TileType::Coin});
  EXPECT_EQ(luckyPlants, std::vector<TileType>{TileType::Tree});
}

// Pins the opening level to the normal tag, two layers and 18 to 30 tiles, so a redesign of it has
// to stay within these bounds or change them here.
TEST_F(ShippedLevels, FirstLevelIsSmallAndFriendly) {
  const LevelConfig& first = repo->levels.front();
  EXPECT_EQ(first.levelTag, LevelTag::normal);
  EXPECT_EQ(first.GetLayerNumber(), 2);
  EXPECT_GE(first.GetLevelTileNumber(), 18);
  EXPECT_LE(first.GetLevelTileNumber(), 30);
}

}  // namespace
