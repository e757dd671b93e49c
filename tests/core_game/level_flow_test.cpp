/*
 * Checks how a level runs from its start to a win or a loss, and what an application pause does to
 * the player's hearts. The pause tests force the LevelManager into a given state and then send
 * pause and resume through the world's queue. The two shipped-level tests play by tapping tile
 * views, one following the solver's order and the other filling the bar without completing a set,
 * and then read the outcome from the level mode's win and loss counts and from the game state.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core_game/level_flow/level_manager.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "foundation/clock/time_manager.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/player_data/data_manager.h"
#include "tests/core_game/core_game_scene_fixture.h"
#include "tests/core_game/solver.h"

namespace {
using namespace core_game;
using namespace core_game::testing_support;
using foundation::CoreGameContainer;
using foundation::MainContainer;
using Flow = LevelManager::GameFlowState;

class LevelFlowTest : public CoreGameSceneTest {
 protected:
  // Initialize runs on every call, so values must survive it: the pause test sets the hearts
  // through one call and reads them through later ones.
  foundation::DataManager& Data() {
    auto& data = *MainContainer::DataManager();
    data.Initialize();
    return data;
  }
  // The pause is only queued; it takes effect in the step that follows, so the hearts can be read
  // as soon as this returns.
  void Pause(bool paused) {
    h.world().QueueApplicationPause(paused);
    h.Step();
  }
};

// One row of the pause test. `hearts` is both the count before the pause and the count expected
// after the resume; `heartsWhilePaused` is the count in between.
struct PauseCase {
  const char* name;
  Flow state;
  int hearts;
  bool unlimited;
  int heartsWhilePaused;
};

class PauseTest : public LevelFlowTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, APauseTakesAHeartOnlyWhileTheLevelIsPlayedAndTheResumeReturnsOnlyThatOne) {
  const PauseCase& c = GetParam();
  Play(FreeTiles({TileType::Cup}));
  Data().SetPlayerHeart(c.hearts);
  const int64_t now = MainContainer::TimeManager()->GetEpochTime();
  // The time is an end point in ticks: one hour from now makes hearts unlimited for the whole
  // test, and 0 leaves them limited.
  Data().SetUnlimitedHeartTime(c.unlimited ? now + foundation::TimeSpan::TicksPerHour : 0);
  // Lets the heart manager take in the time just written before the first pause asks about it.
  MainContainer::HeartManager()->UpdateUnlimitedState();
  // Forced after Play, which itself leaves the level in Playing.
  CoreGameContainer::LevelManager()->GameState = c.state;
  Pause(true);
  EXPECT_EQ(Data().PlayerHeart(), c.heartsWhilePaused);
  Pause(false);
  // In the Playing row the count goes 3, 2, 3. With no heart left it stays 0, and the resume must
  // not turn that into 1, as no heart was taken.
  EXPECT_EQ(Data().PlayerHeart(), c.hearts);
  // A second round behaves the same: nothing is carried over from the first.
  Pause(true);
  Pause(false);
  EXPECT_EQ(Data().PlayerHeart(), c.hearts);
}

// Each row starts below full hearts, so a heart wrongly given back on resume is never capped away.
INSTANTIATE_TEST_SUITE_P(LevelFlow, PauseTest,
                         ::testing::Values(PauseCase{"Playing", Flow::Playing, 3, false, 2},
                                           PauseCase{"Won", Flow::Won, 3, false, 3},
                                           PauseCase{"Lost", Flow::Lost, 3, false, 3},
                                           PauseCase{"NoHeartLeft", Flow::Playing, 0, false, 0},
                                           PauseCase{"UnlimitedHearts", Flow::Playing, 3, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFlowTest, TheLevelStartsWhenTheSceneIsCreated) {
  Play(FreeTiles({TileType::Cup, TileType::Cup, TileType::Cup}));
  EXPECT_EQ(LevelManagerState(), Flow::Playing);
  EXPECT_EQ(CoreGameContainer::ActiveLevelTileDataModelRepo()->TileStateCollection.Size(), 3u);
  EXPECT_NE(Tile(FreeCell(0).x, FreeCell(0).y), nullptr);
}

// The whole of a shipped level through the pointer: every tap lands on a tile view as a player's would.
TEST_F(LevelFlowTest, AShippedLevelIsWonByTappingTheSolversOrder) {
  PlayShipped(0);
  const LevelConfig& level = *CoreGameContainer::ActiveLevelConfig();
  // The solver works with the level's own bar size, so its order never needs more slots than the
  // game offers.
  const auto taps = SolveLevel(level, level.TileBarSize);
  ASSERT_TRUE(taps.has_value());
  for (const SolverTap& tap : *taps) {
    TileHandler* tile = Tile(tap.position.x, tap.position.y, tap.layer);
    ASSERT_NE(tile, nullptr);
    // Checked before the tap, so a disagreement between solver and game about which tiles are
    // covered stops the test at the first such tile.
    ASSERT_TRUE(tile->GetTileActiveness()) << "the solver's next tile is free";
    TapTile(tap.position.x, tap.position.y, tap.layer);
    // Half a second lets the tile reach the bar, and a completed set clear, before the next tap.
    h.RunFor(0.5);
  }
  h.RunFor(1);
  EXPECT_EQ(mode->wins, 1);
  EXPECT_EQ(mode->losses, 0);
  EXPECT_EQ(LevelManagerState(), Flow::Won);
  for (const auto& entry : CoreGameContainer::ActiveLevelTileDataModelRepo()->TileStateCollection)
    EXPECT_EQ(entry.value.state, TileState::Matched) << ToString(entry.key);
}

TEST_F(LevelFlowTest, AShippedLevelIsLostByFillingTheBar) {
  PlayShipped(7);
  const TileBarManager& bar = *CoreGameContainer::TileBarManager();
  // A reference to the live collection, so each move sees the states left by the taps before it.
  const auto& states = CoreGameContainer::ActiveLevelTileDataModelRepo()->TileStateCollection;
  // Each time a free tile whose type the bar holds fewer than two of, so that no set is completed.
  for (int move = 0; move < 7 && mode->losses == 0; ++move) {
    // Counted afresh for every move. With two cups in the bar further cups are passed over; with
    // one, another may still be taken. No type reaches three, so seven moves leave seven tiles.
    std::map<TileType, int> inBar;
    for (const auto& tile : bar.GetTilesInSlotOrder()) ++inBar[tile->GetTileType()];
    const TileHandler* next = nullptr;
    for (const auto& entry : states) {
      // The view is looked up from the tile's key and can be null, hence the check before its
      // activeness is read.
      const TileHandler* tile = Board().FindTileHandler(entry.key);
      if (entry.value.state == TileState::PlacedInGame && tile && tile->GetTileActiveness() &&
          inBar[entry.value.type] < 2) {
        next = tile;
        break;
      }
    }
    ASSERT_NE(next, nullptr) << "no free tile leaves the bar without a set after " << move << " moves";
    TapTile(next->GetTileGridPosition().x, next->GetTileGridPosition().y, next->GetTileLayerNumber());
    h.RunFor(0.5);
  }
  // All seven tiles are still in the bar, which shows that the loss came from a full bar and that
  // no set was cleared on the way.
  EXPECT_EQ(bar.GetTileBarMemberCount(), 7);
  EXPECT_EQ(mode->losses, 1);
  EXPECT_EQ(LevelManagerState(), Flow::Lost);
}

}  // namespace
