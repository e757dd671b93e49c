/*
 * Drives the powerups through a full scene: tiles are laid out, tapped or parked, a powerup
 * coroutine is spawned on the board, and the scene is stepped while the test watches tile states
 * and the bar. A powerup's result lands in an optional that stays empty until the coroutine ends,
 * so an unfinished powerup is never mistaken for one that returned false or 0. Tests about order
 * step frame by frame, because the end state no longer shows which tile moved first. The other
 * tests run a stretch of time and compare the outcome.
 */
#include "core_game/powerups/powerup_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core_game/cache_bar/cache_tile_manager.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "foundation/utils/random.h"
#include "platform/engine/tween.h"
#include "tests/core_game/core_game_scene_fixture.h"

namespace {
using namespace core_game;
using namespace core_game::testing_support;
using foundation::CoreGameContainer;

constexpr TileType A = TileType::Cup, B = TileType::Jar, C = TileType::Crown, D = TileType::Moon;

// Takes the task by value so that the coroutine frame owns it while suspended. The optional behind
// `out` must outlive the run, since it is written only when the task completes.
template <class T>
engine::Task<> StoreResult(engine::Task<T> task, std::optional<T>* out) {
  *out = co_await std::move(task);
}

class PowerupManagerTest : public CoreGameSceneTest {
 protected:
  PowerupManager& Powerups() const { return *CoreGameContainer::PowerupManager(); }
  TileBarManager& Bar() const { return *CoreGameContainer::TileBarManager(); }
  TileHandler& FreeTile(int i) const { return *Tile(FreeCell(i).x, FreeCell(i).y); }
  TileState FreeState(int i) const { return State(FreeCell(i).x, FreeCell(i).y); }
  // Runs the scene after each tap. A test that needs a tap or match still in progress calls
  // TapFree directly instead.
  void TapAndSettle(const std::vector<int>& tiles) {
    for (int i : tiles) {
      TapFree(i);
      h.RunFor(0.7);
    }
  }
  template <class T>
  void Start(engine::Task<T> task, std::optional<T>* out) {
    engine::Spawn(&Board().gameObject(), StoreResult(std::move(task), out));
  }
};

TEST_F(PowerupManagerTest, TheHookLiftsTheHighestLayerEarliestFirstOneFlightAtATime) {
  // Layer 2 holds two tiles, (0, 4) before (0, -4) in table order; layer 1 holds (4, 2) before (4, -2).
  LevelConfig level = MakeLevel({{0, 4, 2, B},
                                 {0, -4, 2, A},
                                 {4, 2, 1, A},
                                 {4, -2, 1, C},
                                 {-6, 6, 0, B},
                                 {6, -6, 0, B},
                                 {6, 6, 0, A},
                                 {-6, -6, 0, C},
                                 {-6, 0, 0, C}});
  Play(level);
  h.RunFor(3);
  const std::vector<TileStateKey> expected{{{0, 4}, 2}, {{0, -4}, 2}, {{4, 2}, 1}};

  // Each entry starts empty, so the later comparison with true fails both for a call that returned
  // false and for one that never finished.
  std::vector<std::optional<bool>> moved(3);
  std::vector<TileStateKey> cachedInOrder;
  // The coroutine reaches its captures through the closure object, so the lambda has to remain a
  // named local that lives as long as the run; calling a temporary would leave the captures
  // dangling.
  auto hookThrice = [&]() -> engine::Task<> {
    for (auto& result : moved) result = co_await Powerups().CacheTileFromGame();
  };
  auto task = hookThrice();
  engine::Spawn(&Board().gameObject(), std::move(task));
  // The frame cap ends the loop if the hook stalls, and the order check below then reports the
  // short list.
  for (int frame = 0; frame < 200 && cachedInOrder.size() < 3; ++frame) {
    for (const TileStateKey& key : expected) {
      if (State(key.position.x, key.position.y, key.layer) != TileState::Cached) continue;
      // A tile stays Cached on later frames, so only its first sighting is recorded.
      if (std::find(cachedInOrder.begin(), cachedInOrder.end(), key) != cachedInOrder.end()) continue;
      // The tile before it has landed in the cache bar before this one takes off.
      if (!cachedInOrder.empty()) {
        const TileStateKey& previous = cachedInOrder.back();
        TileHandler* earlier = Tile(previous.position.x, previous.position.y, previous.layer);
        EXPECT_FALSE(engine::DOTween::IsTweening(&earlier->transform())) << ToString(key);
      }
      cachedInOrder.push_back(key);
    }
    h.Step();
  }
  EXPECT_EQ(cachedInOrder, expected);
  for (const auto& result : moved) EXPECT_EQ(result, true);
  // The fourth tile in line shares layer 1 with the last one moved, so this shows that three calls
  // move three tiles and no more.
  EXPECT_EQ(State(4, -2, 1), TileState::PlacedInGame);
  for (const TileStateKey& key : expected)
    EXPECT_TRUE(CoreGameContainer::CacheTileManager()->IsCachedHandler(
        *Tile(key.position.x, key.position.y, key.layer)));
}

// With six free tiles the one at index 5 goes first, the reverse of the earliest-first order
// expected on the higher layers.
TEST_F(PowerupManagerTest, OnLayerZeroTheHookTakesTheLastPlacedTileInTableOrder) {
  Play(FreeTiles({A, A, A, B, B, B}));
  std::optional<bool> moved;
  Start(Powerups().CacheTileFromGame(), &moved);
  h.RunFor(1);
  EXPECT_EQ(moved, true);
  EXPECT_EQ(FreeState(5), TileState::Cached);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FreeState(i), TileState::PlacedInGame) << i;
}

TEST_F(PowerupManagerTest, OnABoardWithNoPlacedTileTheHookMovesNothing) {
  Play(FreeTiles({A, A, A}));
  // The three taps complete the only set, which leaves no placed tile for the hook.
  TapAndSettle({0, 1, 2});
  std::optional<bool> moved;
  Start(Powerups().CacheTileFromGame(), &moved);
  h.RunFor(1);
  EXPECT_EQ(moved, false);
}

TEST_F(PowerupManagerTest, TheMagnetCompletesTheLastGroupParkedTilesFirstAndOnlyTheLastTapTestsForALoss) {
  // The bar [B B C C D A] is one tile short of full, so the first drawn A fills it; only the second
  // may run the lose test, and by then the set of A has matched.
  Play(FreeTiles({A, A, B, B, B, C, C, C, A, D, D, D}));
  TapAndSettle({2, 3, 5, 6, 9, 0});
  // Of the two A tiles outside the bar, index 8 is now parked and index 1 is still on the board.
  // Parked-first therefore has to give 8 before 1, against their order in the layout.
  ASSERT_TRUE(Board().CacheTile(FreeTile(8)));
  h.RunFor(0.5);

  std::optional<int> tapped;
  Start(Powerups().DoMagnetPowerUp(), &tapped);
  std::vector<int> drawn;
  // The bar is sampled every frame because the drawn tiles leave it once their set matches;
  // afterwards the order could not be read from it.
  for (int frame = 0; frame < 200 && !tapped; ++frame) {
    for (const auto& tile : Bar().GetTilesInSlotOrder())
      for (int i : {1, 8})
        if (tile.Get() == &FreeTile(i) && std::find(drawn.begin(), drawn.end(), i) == drawn.end())
          drawn.push_back(i);
    h.Step();
  }
  h.RunFor(1);
  EXPECT_EQ(tapped, 2);
  EXPECT_EQ(drawn, (std::vector<int>{8, 1}));
  // A lose test after the first draw would have seen seven tiles in the bar and counted a loss.
  EXPECT_EQ(mode->losses, 0);
  for (int i : {0, 1, 8}) EXPECT_EQ(FreeState(i), TileState::Matched) << i;
  // Six tiles plus two drawn, less the matched set of three, leaves B B C C D.
  EXPECT_EQ(Bar().GetTileBarMemberCount(), 5);
}

TEST_F(PowerupManagerTest, OnAnEmptyBarTheMagnetDrawsAWholeSetOfOneTypeInPlay) {
  // A covered B (under the layer-1 B) comes before the free ones in table order and is drawn all the
  // same.
  LevelConfig level = MakeLevel({{0, 8, 0, B},
                                 {0, 8, 1, B},
                                 {-8, 0, 0, A},
                                 {-4, 0, 0, A},
                                 {0, 0, 0, A},
                                 {4, 0, 0, B},
                                 {8, 0, 0, B},
                                 {8, -8, 0, A},
                                 {-8, -8, 0, A}});
  Play(level);
  h.RunFor(3);
  // A fixed seed makes the choice of type repeatable, while the checks below accept either type,
  // so they do not depend on which one this seed gives.
  foundation::Random::InitState(7);
  std::optional<int> tapped;
  Start(Powerups().DoMagnetPowerUp(), &tapped);
  h.RunFor(3);
  ASSERT_EQ(tapped, 3);
  int matchedA = 0, matchedB = 0;
  for (const auto& entry : CoreGameContainer::ActiveLevelTileDataModelRepo()->TileStateCollection)
    if (entry.value.state == TileState::Matched) ++(entry.value.type == A ? matchedA : matchedB);
  EXPECT_TRUE((matchedA == 3 && matchedB == 0) || (matchedA == 0 && matchedB == 3));
  if (matchedB == 3) {
    EXPECT_EQ(State(0, 8, 0), TileState::Matched) << "covered, yet first in table order";
  }
  EXPECT_EQ(Bar().GetTileBarMemberCount(), 0);
}

TEST_F(PowerupManagerTest, TheMagnetDrawsNothingWhileTheLastGroupIsCompleteOrNoneOfItsTypeIsLeft) {
  Play(FreeTiles({A, A, A, B, B, B}));
  TapAndSettle({3, 4});
  // The last B is tapped without settling, so the magnet starts while the bar's last group is
  // complete but still matching.
  TapFree(5);
  h.Step();
  std::optional<int> tapped;
  Start(Powerups().DoMagnetPowerUp(), &tapped);
  h.RunFor(1);
  EXPECT_EQ(tapped, 0) << "the set of B is still matching";
  for (int i : {0, 1, 2}) EXPECT_EQ(FreeState(i), TileState::PlacedInGame);

  TapAndSettle({0, 1, 2});
  // Cleared so that the 0 from the first run cannot pass for the result of the second.
  tapped.reset();
  Start(Powerups().DoMagnetPowerUp(), &tapped);
  h.RunFor(1);
  EXPECT_EQ(tapped, 0) << "nothing left in play";
}

TEST_F(PowerupManagerTest, MagnetDrawsDoNotCountDownLuckyPlantCovers) {
  Play(FreeTiles({TileType::Tree, TileType::Tree, TileType::Tree, A, A, A}));
  ASSERT_EQ(FreeTile(0).LuckyPlantState(), 4);
  // One A in the bar leaves the magnet two to draw. If those draws counted as this tap does, the
  // plant would fall from 3 to 1.
  TapAndSettle({3});
  EXPECT_EQ(FreeTile(0).LuckyPlantState(), 3) << "a tap of the player's counts";
  std::optional<int> tapped;
  Start(Powerups().DoMagnetPowerUp(), &tapped);
  h.RunFor(2);
  ASSERT_EQ(tapped, 2);
  EXPECT_EQ(FreeTile(0).LuckyPlantState(), 3);
}

TEST_F(PowerupManagerTest, ATileTakenBackWhileItsTapIsStillFinishingStaysTappableInTheCacheBar) {
  Play(FreeTiles({B, B, B, A, A, A}));
  TapAndSettle({0, 1});
  // B completes its set; A's lose test then waits for that match, so A's tap is still under way when
  // the take-back parks it.
  TapFree(2);
  h.Step();
  TapFree(3);
  h.Frames(3);
  ASSERT_EQ(Bar().GetLastTileType(), A);
  engine::Ref<TileHandler> a = Bar().RemoveLastTileOutOfBar();
  ASSERT_EQ(a.Get(), &FreeTile(3));
  Powerups().CacheLastTileFromBarPowerup(*a);
  // Gives the interrupted tap time to resume and finish; it must not overwrite the Cached state or
  // leave the tile inactive.
  h.RunFor(1.5);
  EXPECT_EQ(FreeState(3), TileState::Cached);
  EXPECT_TRUE(FreeTile(3).GetTileActiveness());

  // Tapping the parked tile again shows that it really responds. It ends as Collected, not
  // Matched, because it is the only A in the bar.
  TapFree(3);
  h.RunFor(1);
  EXPECT_EQ(FreeState(3), TileState::Collected);
}

}  // namespace
