#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_game/bonus/game_bonus_manager.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "core_game/tile_bar/tile_bar_view.h"
#include "foundation/prefs/pref_manager.h"
#include "platform/engine/audio_clip.h"
#include "platform/media/particle_system.h"
#include "tests/core_game/core_game_scene_fixture.h"

namespace {
using namespace core_game;
using namespace core_game::testing_support;
using foundation::CoreGameContainer;

constexpr TileType A = TileType::Cup, B = TileType::Jar, C = TileType::Crown, D = TileType::Moon,
                   E = TileType::Sun, F = TileType::Star, G = TileType::Ring;

class TileBarTest : public CoreGameSceneTest {
 protected:
  TileBarManager& Bar() const { return *CoreGameContainer::TileBarManager(); }
  std::vector<TileType> BarTypes() const {
    std::vector<TileType> types;
    for (const auto& tile : Bar().GetTilesInSlotOrder()) types.push_back(tile->GetTileType());
    return types;
  }
  // Taps the free tiles one after another, letting each move, match and lose test finish.
  void TapAndSettle(const std::vector<int>& tiles) {
    for (int i : tiles) {
      TapFree(i);
      h.RunFor(0.7);
    }
  }
  // Taps the free tiles on consecutive frames, well inside one match's pause.
  void TapQuickly(const std::vector<int>& tiles) {
    for (int i : tiles) {
      TapFree(i);
      h.Step();
    }
  }
};

TEST_F(TileBarTest, ATileJoinsItsTypeAndLaterGroupsSlideRight) {
  Play(FreeTiles({A, B, A}));
  TapAndSettle({0, 1});
  TapFree(2);
  h.Step();
  EXPECT_EQ(BarTypes(), (std::vector<TileType>{A, A, B}));
  h.RunFor(0.5);
  // 119 + 12.66 apart, centred on eight slots.
  const float expected[] = {-460.81f, -329.15f, -197.49f};
  const auto tiles = Bar().GetTilesInSlotOrder();
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_NEAR(tiles[slot]->transform().localPosition().x, expected[slot], 0.01) << "slot " << slot;
    EXPECT_NEAR(tiles[slot]->transform().localPosition().y, 0, 0.01);
    EXPECT_FLOAT_EQ(tiles[slot]->transform().localScale.x, 0.95f);
  }
  EXPECT_EQ(tiles[2].Get(), Tile(FreeCell(1).x, FreeCell(1).y));
}

TEST_F(TileBarTest, ASetVanishesAfterThePauseAndTheBarClosesUp) {
  Play(FreeTiles({A, A, B, A}));
  TapAndSettle({0, 1, 2});
  TapFree(3);
  h.Step();
  ASSERT_EQ(Bar().GetTileBarMemberCount(), 4);
  h.RunFor(0.3);
  EXPECT_EQ(Bar().GetTileBarMemberCount(), 4) << "the set waits before it goes";
  h.RunFor(0.15);
  EXPECT_EQ(BarTypes(), std::vector<TileType>{B});
  EXPECT_EQ(State(FreeCell(3).x, FreeCell(3).y), TileState::Matched);
  EXPECT_NE(CoreGameContainer::TileBarView()->GetComponentInChildren<platform::ParticleSystem>(), nullptr)
      << "each matched tile vanishes in a puff";
  h.RunFor(0.5);
  for (int i : {0, 1, 3})
    EXPECT_EQ(Tile(FreeCell(i).x, FreeCell(i).y), nullptr) << "tile " << i << " destroyed";
  EXPECT_NEAR(Bar().GetTilesInSlotOrder()[0]->transform().localPosition().x, -460.81f, 0.01);
}

struct FillCase {
  const char* name;
  int tileBarSize;
  std::vector<int> taps;  // indices into the level below: A A A B B C D E F
  int losses;
};

class FillTest : public TileBarTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, TheLoseTestCountsTheBarAfterTheMatch) {
  const FillCase& c = GetParam();
  Play(FreeTiles({A, A, A, B, B, C, D, E, F}));
  // Every level starts with seven slots; the plus one widens the bar of the level being played.
  CoreGameContainer::ActiveLevelConfig()->TileBarSize = c.tileBarSize;
  TapAndSettle(c.taps);
  EXPECT_EQ(mode->losses, c.losses);
}

INSTANTIATE_TEST_SUITE_P(TileBar, FillTest,
                         ::testing::Values(FillCase{"SeventhTileWithoutASet", 7, {0, 1, 3, 4, 5, 6, 7}, 1},
                                           FillCase{"SeventhTileCompletingASet", 7, {0, 1, 3, 4, 5, 6, 2}, 0},
                                           FillCase{"SixTilesAreNoLoss", 7, {0, 1, 3, 4, 5, 6}, 0},
                                           FillCase{"PlusOneKeepsTheSeventh", 8, {0, 1, 3, 4, 5, 6, 7}, 0},
                                           FillCase{
                                               "PlusOneLosesAtTheEighth", 8, {0, 1, 3, 4, 5, 6, 7, 8}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TileBarTest, ComboRisesWithEachCompletingLandingAndResetsOnAnyOther) {
  // Sets of two, so that four landings in a row can each complete one.
  Play(FreeTiles({A, B, C, D, A, B, C, D, E, E}, 2));
  foundation::PrefManager::SaveInt(TileBarManager::kTileComboNumKey, 3);
  engine::Assets& assets = h.world().assets();
  // The shipped clips of "TileBarCombo1" to "TileBarCombo3"; a clip is held while it plays.
  auto playing = [&](int combo) {
    return assets.ReferenceCount<engine::AudioClip>("sfx/tile_bar_combo_" + std::to_string(combo)) > 0;
  };

  struct Landing {
    int tap;
    int combo;  // "TileComboNum" after the landing, and the combo sound it starts (0: none)
  };
  const Landing landings[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 3}, {8, 0}};
  for (const Landing& l : landings) {
    TapFree(l.tap);
    h.Step();
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(playing(n), n == l.combo) << "tap " << l.tap << ", combo sound " << n;
    EXPECT_EQ(foundation::PrefManager::LoadInt(TileBarManager::kTileComboNumKey, -1), l.combo)
        << "tap " << l.tap;
    // Long enough for the match and for the combo clip to have played out.
    h.RunFor(1.0);
  }
}

TEST_F(TileBarTest, AFourthTileLandingDuringThePauseStaysInTheBar) {
  Play(FreeTiles({A, A, A, A, A, A}));
  TapQuickly({0, 1, 2});
  h.RunFor(0.1);
  TapFree(3);
  h.RunFor(1.5);
  EXPECT_EQ(BarTypes(), std::vector<TileType>{A});
  EXPECT_EQ(State(FreeCell(3).x, FreeCell(3).y), TileState::Collected);
  EXPECT_EQ(mode->losses, 0);
}

TEST_F(TileBarTest, TilesAboutToVanishDoNotMakeAFalseLoss) {
  // A A B B C C, then A, B and C complete three sets and D lands, all within one pause: D's lose test
  // must wait for all three matches, not the first.
  Play(FreeTiles({A, A, B, B, C, C, A, B, C, D}));
  TapAndSettle({0, 1, 2, 3, 4, 5});
  TapQuickly({6, 7, 8, 9});
  EXPECT_EQ(Bar().GetTileBarMemberCount(), 10);
  h.RunFor(1.5);
  EXPECT_EQ(mode->losses, 0);
  EXPECT_EQ(BarTypes(), std::vector<TileType>{D});
}

TEST_F(TileBarTest, ABarFillIsLostOnceAndAgainAfterATileHasLeft) {
  Play(FreeTiles({A, A, B, B, C, D, E, F, G, G}));
  TapAndSettle({0, 1, 2, 3, 4, 5});
  // Two moves that each find the bar full: one loss.
  TapQuickly({6, 7});
  h.RunFor(0.7);
  EXPECT_EQ(mode->losses, 1);
  EXPECT_EQ(LevelManagerState(), LevelManager::GameFlowState::Lost);

  // A revive takes tiles out to the cache bar; the next fill loses again.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Board().CacheTile(*Bar().RemoveLastTileOutOfBar()));
  TapFree(8);
  h.RunFor(0.7);
  EXPECT_EQ(mode->losses, 2);
}

TEST_F(TileBarTest, TheLastGroupAndTakingItsLastTileOut) {
  Play(FreeTiles({A, A, B}));
  EXPECT_EQ(Bar().GetLastTileType(), std::nullopt);
  EXPECT_EQ(Bar().GetLastTileTypeMemberNumber(), 0);
  EXPECT_FALSE(Bar().RemoveLastTileOutOfBar());

  TapAndSettle({0, 2, 1});
  EXPECT_EQ(BarTypes(), (std::vector<TileType>{A, A, B}));
  EXPECT_EQ(Bar().GetLastTileType(), B);
  EXPECT_EQ(Bar().GetLastTileTypeMemberNumber(), 1);
  TileHandler* b = Bar().RemoveLastTileOutOfBar().Get();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetTileType(), B);
  EXPECT_EQ(BarTypes(), (std::vector<TileType>{A, A}));
  EXPECT_EQ(Bar().GetLastTileTypeMemberNumber(), 2);
}

TEST_F(TileBarTest, ACoinSetAddsItsWorthToTheTally) {
  Play(FreeTiles({TileType::Coin, TileType::Coin, TileType::Coin}));
  TapAndSettle({0, 1, 2});
  EXPECT_EQ(CoreGameContainer::GameBonusManager()->GetBonus(BonusType::Coin), 100);
}

}  // namespace
