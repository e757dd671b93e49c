/*
 * Runs TileManager on a real tile repository, with a recording listener in the board's place.
 * Tiles are queued as waiting entries, placed by one AssignTile call each, and then used, parked
 * or moved to another state. The tests compare the stored state, the cover changes returned and
 * what the listener was told. The listener hears which tiles can be tapped only once the last
 * waiting tile is placed, so most tests load their whole layout first.
 */
#include "core_game/tiles/tile_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "platform/engine/log.h"

namespace {
using namespace core_game;

struct Tile {
  int x, y, layer;
  TileType type = TileType::Cup;
};

// Stands in for the board: remembers what each view was last told.
class RecordingBoard : public ITileViewListener {
 public:
  void SetTileInteractable(const TileGridPosition& position, int layer, bool interactable) override {
    _interactable[{position.x, position.y, layer}] = interactable;
    ++calls;
  }
  void OnTileUsing(const TileStateKey& key, TileState from) override {
    events.push_back("using " + Name(key, from));
  }
  void OnTileCaching(const TileStateKey& key, TileState from) override {
    events.push_back("caching " + Name(key, from));
  }
  // at() throws for a tile the manager never reported on, so a missing notification fails the test
  // instead of reading as "not tappable".
  bool Interactable(int x, int y, int layer) const { return _interactable.at({x, y, layer}); }

  int calls = 0;
  std::vector<std::string> events;

 private:
  static std::string Name(const TileStateKey& key, TileState from) {
    // The state is written as its enum number, so the expected strings depend on the enum's order:
    // in the tests below 1 is a tile on the board, 2 a collected one and 4 a parked one.
    return ToString(key) + " from " + std::to_string(static_cast<int>(from));
  }
  std::map<std::tuple<int, int, int>, bool> _interactable;
};

class TileManagerTest : public ::testing::Test {
 protected:
  // Queues the tiles in the given order and lets one view after another take its cell.
  void Load(const std::vector<Tile>& tiles, bool place = true) {
    for (const auto& t : tiles)
      repo.TileStateCollection.Add({{t.x, t.y}, t.layer}, {t.type, TileState::AwaitingForPlacing});
    // Each AssignTile call places one waiting tile, so one call per tile empties the queue. With
    // place false the test drives the placement itself.
    if (place)
      for (size_t i = 0; i < tiles.size(); ++i) manager.AssignTile();
  }
  TileState State(int x, int y, int layer) const {
    return repo.TileStateCollection.At({{x, y}, layer}).state;
  }

  TileDataModelRepo repo;
  RecordingBoard board;
  // Declared after repo and board because it is built from both: members are constructed in this
  // order and destroyed in reverse.
  TileManager manager{repo, &board};
};

TEST_F(TileManagerTest, AHigherTileCoversItsOwnCellAndTheEightAroundIt) {
  std::vector<Tile> tiles{{4, 4, 1}};
  // A 5 by 5 block on layer 0, centred under the higher tile: the inner nine cells are covered and
  // the outer sixteen stay free.
  for (int x = 2; x <= 6; ++x)
    for (int y = 2; y <= 6; ++y) tiles.push_back({x, y, 0});
  Load(tiles);
  for (int x = 2; x <= 6; ++x)
    for (int y = 2; y <= 6; ++y) {
      // Both distances must be at most one: (5, 3) is covered, while (6, 4) is two columns away
      // and free.
      bool near = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
      EXPECT_EQ(board.Interactable(x, y, 0), !near) << x << "," << y;
    }
  EXPECT_TRUE(board.Interactable(4, 4, 1));
}

TEST_F(TileManagerTest, OnlyHigherLayersCoverAndAnyHigherLayerDoes) {
  Load({{4, 4, 0}, {5, 4, 0}, {8, 8, 0}, {8, 8, 2}, {0, 0, 1}, {1, 1, 0}});
  EXPECT_TRUE(board.Interactable(4, 4, 0));  // same layer, one step apart
  EXPECT_TRUE(board.Interactable(5, 4, 0));
  EXPECT_FALSE(board.Interactable(8, 8, 0));  // layer 2 over layer 0 with nothing on layer 1
  EXPECT_TRUE(board.Interactable(8, 8, 2));
  EXPECT_FALSE(board.Interactable(1, 1, 0));
  EXPECT_TRUE(board.Interactable(0, 0, 1));  // a lower tile never covers
}

// Boards spread around the centre: cells left of and below it, and far apart.
TEST_F(TileManagerTest, CoverReachesAcrossNegativeCellsAndStopsAtTheBoardsEdges) {
  // The tile at (-9, -9) on layer 1 reaches columns and rows -10 to -8, so it covers (-8, -8) but
  // not (-10, -7). The one at (21, 31) on layer 2 reaches columns 20 to 22 and rows 30 to 32, so
  // it covers (20, 30) but not (22, 29).
  Load({{-9, -9, 1},
        {-8, -8, 0},
        {-10, -7, 0},
        {-9, -9, 0},
        {20, 30, 0},
        {21, 31, 2},
        {22, 29, 0},
        {19, 31, 1}});
  EXPECT_FALSE(board.Interactable(-8, -8, 0));
  EXPECT_TRUE(board.Interactable(-10, -7, 0)) << "two rows away";
  EXPECT_FALSE(board.Interactable(-9, -9, 0)) << "right under it";
  EXPECT_TRUE(board.Interactable(-9, -9, 1));
  EXPECT_FALSE(board.Interactable(20, 30, 0));
  EXPECT_TRUE(board.Interactable(22, 29, 0)) << "one column and two rows away";
  EXPECT_TRUE(board.Interactable(19, 31, 1)) << "on the board's edge, beside a higher tile two columns away";
  EXPECT_TRUE(board.Interactable(21, 31, 2));
  EXPECT_FALSE(manager.IsTileCovered({{19, 31}, 1}));
  EXPECT_TRUE(manager.IsTileCovered({{20, 30}, 0}));
  // A key without a tile simply counts as uncovered here, whereas UseTile throws for one.
  EXPECT_FALSE(manager.IsTileCovered({{40, 40}, 0})) << "a cell off the board";
}

TEST_F(TileManagerTest, UsingTheOnlyCoverFreesTheTileBeneathAtOnce) {
  // (4, 4) on layer 1 covers both (3, 3) and (5, 5), but (5, 6) on layer 2 covers (5, 5) as well.
  // Using the first therefore frees (3, 3) alone.
  Load({{4, 4, 1}, {3, 3, 0}, {5, 5, 0}, {5, 6, 2}});
  ASSERT_FALSE(board.Interactable(3, 3, 0));
  ASSERT_FALSE(board.Interactable(5, 5, 0));  // covered twice
  int raised = 0;
  auto subscription = manager.OnUseTile.Subscribe([&] { ++raised; });

  TileMoveResult used = manager.UseTile({{4, 4}, 1}, false);
  ASSERT_TRUE(used.accepted);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(State(4, 4, 1), TileState::Collected);
  EXPECT_EQ(used.cover.becameFree, (std::vector<TileStateKey>{{{3, 3}, 0}}));
  EXPECT_TRUE(used.cover.becameCovered.empty());
  EXPECT_TRUE(board.Interactable(3, 3, 0));
  EXPECT_FALSE(board.Interactable(5, 5, 0));  // still under (5, 6) on layer 2
  EXPECT_EQ(board.events, (std::vector<std::string>{"using (4, 4) on layer 1 from 1"}));
}

TEST_F(TileManagerTest, AParkedTileCoversNothingAndCanStillBeUsed) {
  Load({{4, 4, 1}, {4, 4, 0}});
  TileMoveResult parked = manager.CacheTile({{4, 4}, 1});
  ASSERT_TRUE(parked.accepted);
  EXPECT_EQ(State(4, 4, 1), TileState::Cached);
  // Parking lifts the cover within the same call, just as using a tile does.
  EXPECT_EQ(parked.cover.becameFree, (std::vector<TileStateKey>{{{4, 4}, 0}}));

  ASSERT_TRUE(manager.UseTile({{4, 4}, 1}, false).accepted);
  EXPECT_EQ(State(4, 4, 1), TileState::Collected);
  // From the bar a tile can be parked again (the take-back powerup, a revive).
  ASSERT_TRUE(manager.CacheTile({{4, 4}, 1}).accepted);
  EXPECT_EQ(board.events,
            (std::vector<std::string>{"caching (4, 4) on layer 1 from 1", "using (4, 4) on layer 1 from 4",
                                      "caching (4, 4) on layer 1 from 2"}));
}

TEST_F(TileManagerTest, ATileIsUsedAtMostOnce) {
  Load({{4, 4, 1}, {3, 3, 0}, {9, 9, 0}});
  int raised = 0;
  auto subscription = manager.OnUseTile.Subscribe([&] { ++raised; });
  ASSERT_TRUE(manager.UseTile({{4, 4}, 1}, false).accepted);

  engine::LogCapture log;
  // A second use is refused through the result and a log line; it neither throws nor changes the
  // state, the notification count or the board's events.
  TileMoveResult again = manager.UseTile({{4, 4}, 1}, false);
  EXPECT_FALSE(again.accepted);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(State(4, 4, 1), TileState::Collected);
  EXPECT_TRUE(log.Contains("UseTile refused: the tile at (4, 4) on layer 1 is Collected"));

  repo.TileStateCollection.SetState({{4, 4}, 1}, TileState::Matched);
  EXPECT_FALSE(manager.UseTile({{4, 4}, 1}, false).accepted);
  EXPECT_FALSE(manager.CacheTile({{4, 4}, 1}).accepted);  // a matched tile stays matched
  EXPECT_EQ(State(4, 4, 1), TileState::Matched);
  EXPECT_EQ(raised, 1);
  // Only the first use reached the board; the three refused moves after it added no event.
  EXPECT_EQ(board.events.size(), 1u);

  // An unknown key is treated differently from a refused move: it throws instead of returning
  // accepted as false.
  EXPECT_THROW(manager.UseTile({{7, 7}, 0}, false), std::out_of_range);
}

TEST_F(TileManagerTest, SilentUsesRaiseNoUseNotification) {
  Load({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
  int a = 0, b = 0;
  foundation::Subscription first = manager.OnUseTile.Subscribe([&] { ++a; });
  foundation::Subscription second = manager.OnUseTile.Subscribe([&] {
    ++b;
    first.Unsubscribe();  // a listener leaving while the notification runs
  });
  manager.UseTile({{0, 0}, 0}, true);
  EXPECT_EQ(a + b, 0);
  manager.UseTile({{4, 0}, 0}, false);
  manager.UseTile({{8, 0}, 0}, false);
  // The first loud use runs both listeners, giving a = 1 and b = 1, and the second listener then
  // removes the first. The next loud use reaches only b, which ends at 2.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST_F(TileManagerTest, ViewsTakeTheHighestRowFirstAndEqualRowsInQueueOrder) {
  // Row 9 goes first, then the three tiles of row 5 in the order they were queued, then row 1. The
  // layer plays no part: (1, 5) on layer 1 comes after (2, 5) on layer 0 because it was queued
  // later.
  Load({{1, 5, 0}, {2, 5, 0}, {0, 9, 0}, {1, 5, 1}, {3, 1, 0}}, false);
  std::vector<TileStateKey> placed;
  for (int i = 0; i < 5; ++i) {
    AssignTileResult r = manager.AssignTile([&](const TileStateKey& key, TileType) {
      placed.push_back(key);
      EXPECT_EQ(repo.TileStateCollection.At(key).state,
                TileState::AwaitingForPlacing);  // placed after the view
    });
    if (i < 4) {
      EXPECT_EQ(board.calls, 0) << "no view is tappable before the last is placed";
    }
    ASSERT_TRUE(r.key.has_value());
  }
  EXPECT_EQ(placed,
            (std::vector<TileStateKey>{{{0, 9}, 0}, {{1, 5}, 0}, {{2, 5}, 0}, {{1, 5}, 1}, {{3, 1}, 0}}));
  // All five calls arrive with the last placement. Reporting earlier could show a tile as tappable
  // although its cover was still waiting to be placed.
  EXPECT_EQ(board.calls, 5);
  EXPECT_FALSE(board.Interactable(1, 5, 0));
  EXPECT_FALSE(board.Interactable(2, 5, 0));

  bool called = false;
  // With nothing left waiting, the result has no key and the callback is not run.
  AssignTileResult none = manager.AssignTile([&](const TileStateKey&, TileType) { called = true; });
  EXPECT_FALSE(none.key.has_value());
  EXPECT_FALSE(called);
}

// The table is put in placing order once; entries queued or sent back to waiting later still go in
// row order.
TEST_F(TileManagerTest, EntriesQueuedOrWaitingAgainMidPlacementAreStillPlacedHighestRowFirst) {
  Load({{0, 5, 0}, {0, 3, 0}, {0, 1, 0}}, false);
  std::vector<int> rows;
  auto place = [&] { rows.push_back(manager.AssignTile().key->position.y); };
  place();
  repo.TileStateCollection.Add({{0, 9}, 0}, {TileType::Cup, TileState::AwaitingForPlacing});
  place();
  repo.TileStateCollection.SetState({{0, 5}, 0}, TileState::AwaitingForPlacing);
  place();
  place();
  place();
  // Row 5 is placed, then the newly queued 9 overtakes 3. Row 5 is sent back to waiting and goes
  // again before 3, and 1 comes last.
  EXPECT_EQ(rows, (std::vector<int>{5, 9, 5, 3, 1}));
  EXPECT_EQ(repo.TileStateCollection.Waiting(), 0u);
  EXPECT_FALSE(manager.AssignTile().key.has_value());
}

TEST_F(TileManagerTest, TheFirstCoverPassReportsTheFreeTilesAndLaterOnesOnlyChanges) {
  Load({{0, 0, 0}, {0, 0, 1}, {6, 0, 0}}, false);
  manager.AssignTile();
  manager.AssignTile();
  AssignTileResult last = manager.AssignTile();
  // The first pass lists the tiles that start out free. The covered one at (0, 0) on layer 0
  // appears in neither list, since it was never reported free before.
  EXPECT_EQ(last.cover.becameFree, (std::vector<TileStateKey>{{{0, 0}, 1}, {{6, 0}, 0}}));
  EXPECT_TRUE(last.cover.becameCovered.empty());
  EXPECT_TRUE(manager.CheckAllTilesActiveness().becameFree.empty());
  // A tile given back to the board (a shuffle, say) covers again.
  manager.ChangeTileStateInActiveRepo({{0, 0}, 1}, TileState::Collected);
  // Each check is compared with the one before, so collecting the cover yields exactly the one
  // tile beneath it, and putting the cover back reports that same tile as covered.
  EXPECT_EQ(manager.CheckAllTilesActiveness().becameFree, (std::vector<TileStateKey>{{{0, 0}, 0}}));
  manager.ChangeTileStateInActiveRepo({{0, 0}, 1}, TileState::PlacedInGame);
  EXPECT_EQ(manager.CheckAllTilesActiveness().becameCovered, (std::vector<TileStateKey>{{{0, 0}, 0}}));
}

}  // namespace
