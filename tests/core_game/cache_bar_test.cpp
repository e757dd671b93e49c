/*
 * Plays small levels of uncovered tiles in the shared scene and checks what parking a tile in the
 * cache bar does to its slot, its position, its bonus and the winning of the level. Tests park
 * through the board, then read the slot from the cache bar's manager and the position from the
 * tile's own transform. Moves take time, so positions are read after the clock has run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core_game/bonus/game_bonus_manager.h"
#include "core_game/cache_bar/cache_tile_manager.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "platform/engine/tween.h"
#include "tests/core_game/core_game_scene_fixture.h"

namespace {
using namespace core_game;
using namespace core_game::testing_support;
using foundation::CoreGameContainer;

constexpr TileType A = TileType::Cup, B = TileType::Jar, C = TileType::Crown, D = TileType::Moon;

class CacheBarTest : public CoreGameSceneTest {
 protected:
  // Looked up by the cell the level laid the tile in, so the index still finds it once it is
  // parked; tile 9 is the one laid at (-8, 6).
  TileHandler& FreeTile(int i) const { return *Tile(FreeCell(i).x, FreeCell(i).y); }
  CacheTileManager& CacheBar() const { return *CoreGameContainer::CacheTileManager(); }
  // A failed ASSERT here returns from Park alone, and the calling test runs on.
  void Park(int i) { ASSERT_TRUE(Board().CacheTile(FreeTile(i))); }
  float X(int i) const { return FreeTile(i).transform().localPosition().x; }
  // Dereferences the lookup unchecked, so call it only for a parked tile.
  CacheTileManager::Slot SlotOf(int i) const { return *CacheBar().FindSlot(FreeTile(i)); }
};

TEST_F(CacheBarTest, ParkedTilesFillTheLowestFreeSlotAndNeverMove) {
  Play(FreeTiles({A, A, A, B, B, B, C, C, C, D, D, D}));
  for (int i : {0, 1, 2}) Park(i);
  h.RunFor(0.5);
  // Columns lie 130 units apart: -455, -325, -195.
  EXPECT_FLOAT_EQ(X(0), -455);
  EXPECT_FLOAT_EQ(X(1), -325);
  EXPECT_FLOAT_EQ(X(2), -195);
  for (int i : {0, 1, 2}) {
    EXPECT_EQ(SlotOf(i), (CacheTileManager::Slot{0, i}));
    EXPECT_TRUE(FreeTile(i).GetTileActiveness()) << "a parked tile can be tapped";
    EXPECT_FLOAT_EQ(FreeTile(i).transform().localScale.x, 0.95f);
  }

  // Tapping the parked tile of column 1 uses it like a board tile and frees its column.
  TapFree(1);
  h.RunFor(0.5);
  EXPECT_EQ(State(FreeCell(1).x, FreeCell(1).y), TileState::Collected);
  EXPECT_EQ(CoreGameContainer::TileBarManager()->GetTileBarMemberCount(), 1);
  EXPECT_FALSE(CacheBar().IsCachedHandler(FreeTile(1)));
  Park(3);
  EXPECT_EQ(SlotOf(3), (CacheTileManager::Slot{0, 1}));
  // The half second before Park(3) has let earlier moves end, so a tween found here would mean
  // that parking had shifted a neighbour.
  EXPECT_FALSE(engine::DOTween::IsTweening(&FreeTile(2).transform())) << "column 2 stays where it is";
  h.RunFor(0.5);
  EXPECT_FLOAT_EQ(X(3), -325);
  EXPECT_FLOAT_EQ(X(2), -195);

  // Columns 3 to 7, then the ninth parked tile opens a second row, drawn over the first column.
  for (int i : {4, 5, 6, 7, 8}) Park(i);
  Park(9);
  EXPECT_EQ(SlotOf(9), (CacheTileManager::Slot{1, 0}));
  h.RunFor(0.5);
  EXPECT_FLOAT_EQ(X(9), X(0));
}

TEST_F(CacheBarTest, UnCachingATileThatIsNotParkedChangesNothing) {
  Play(FreeTiles({A, A, A}));
  Park(0);
  CacheBar().UnCacheTile(FreeTile(1));
  EXPECT_TRUE(CacheBar().IsCachedHandler(FreeTile(0)));
  EXPECT_FALSE(CacheBar().IsCachedHandler(FreeTile(1)));
  EXPECT_FALSE(Board().CacheTile(FreeTile(0))) << "a parked tile is not parked twice";
}

TEST_F(CacheBarTest, ParkingALuckyPlantWhoseCoverShowsEarnsItsPointAtOnce) {
  Play(FreeTiles({TileType::Tree, A, A}));
  ASSERT_EQ(FreeTile(0).LuckyPlantState(), 4);
  Park(0);
  // No frame is stepped after Park, so the point must be counted within the call itself.
  EXPECT_EQ(CoreGameContainer::GameBonusManager()->GetBonus(BonusType::LuckyPlant), 1);
  EXPECT_EQ(FreeTile(0).LuckyPlantState(), 0);
}

TEST_F(CacheBarTest, AParkedTileKeepsTheLevelFromBeingWonUntilItIsMatched) {
  Play(FreeTiles({A, A, A}));
  Park(0);
  TapFree(1);
  h.RunFor(0.6);
  TapFree(2);
  h.RunFor(0.6);
  EXPECT_EQ(mode->wins, 0);
  TapFree(0);
  h.RunFor(0.6);
  EXPECT_EQ(mode->wins, 1);
  EXPECT_EQ(LevelManagerState(), LevelManager::GameFlowState::Won);
}

TEST_F(CacheBarTest, TheBarsAreSizedToTheLevel) {
  LevelConfig level = FreeTiles({A, A, A});
  // Six, nine and seven all differ, so each width shows which count it came from: 9 × 119 = 1071
  // and 7 × 119 = 833, while 6 × 119 = 714 turns up in neither bar.
  level.TileBarSize = 6;
  level.CachedTileBarSize = 9;
  Play(level);
  h.Step();
  // The tile bar is as wide as the cache bar's columns, the cache bar as the losing count, which every
  // level starts at seven whatever its own.
  EXPECT_FLOAT_EQ(h.Find("CoreGameCanvas/TileBar/Backing")->transform().size().x, 9 * 119);
  EXPECT_FLOAT_EQ(h.Find("CoreGameCanvas/CacheBar/Backing")->transform().size().x, 7 * 119);
}

}  // namespace
