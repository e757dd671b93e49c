/*
 * Starts levels in the main mode and the Yalda mode and ends them by calling WinLevel or LoseLevel
 * directly, with no tile tapped. What a win books (score or Yalda level, pending stars, currency)
 * is read right after the call, while popups are looked up only after Settle has let them come up.
 * A difficulty is chosen by writing levelTag into the active level's config, which has to happen
 * between starting the level and ending it. Several tests play more than one level on the same
 * data, so they reset or account for what the previous level left behind.
 */
#include <gtest/gtest.h>

#include "core_game/model/level_config.h"
#include "core_game/popups/lose_popup.h"
#include "core_game/popups/return_to_game_popup.h"
#include "core_game/popups/win_popup.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "platform/engine/log.h"
#include "tests/levelend/level_end_fixture.h"

namespace levelend_test {
namespace {

using core_game::LevelTag;
using Flow = core_game::LevelManager::GameFlowState;

// The shipped main list's level 7 is hard.
constexpr int kHardLevel = 7;

// With level 7 played, the score ends at 8 while the win events still say 7, so the event number
// has to be taken before the score is raised.
TEST_F(LevelEndTest, AHardWinRaisesTheScoreAndBooksStarsAndTournamentCurrency) {
  Data().SetTournamentCurrency(4);
  PlayMain(kHardLevel);
  // The 3 stars and 9 currency below hold only for a hard level. If the shipped list changes, the
  // test stops here instead of failing on the rewards.
  ASSERT_EQ(CoreGameContainer::ActiveLevelConfig()->levelTag, LevelTag::hard);
  EXPECT_TRUE(gameAnalytics->Has("Lvl_Start_7"));
  EXPECT_TRUE(gameAnalytics->Has("ABAD_default_Lvl_Start"));
  EXPECT_EQ(Level().CachedNumberOfRevives, 1);

  Level().WinLevel();
  EXPECT_EQ(Data().PlayerScore(), kHardLevel + 1);
  EXPECT_EQ(Gains().Star, 3);
  EXPECT_TRUE(Gains().HasChanged);
  // Currency is added to what the player holds, 4 + 9 = 13, and is written at once, whereas the
  // stars stay pending in Gains().
  EXPECT_EQ(Data().TournamentCurrency(), 4 + 9);
  EXPECT_EQ(Data().PlayerStar(), 0) << "stars wait for the home screen";
  EXPECT_EQ(Level().GameState, Flow::Won);
  for (auto* service : {gameAnalytics.get(), firebase.get()}) {
    EXPECT_TRUE(service->Has("Lvl_Win_7")) << "the number before the win";
    EXPECT_TRUE(service->Has("ABAD_default_Lvl_Win"));
  }
  Settle();
  EXPECT_NE(Active<core_game::WinPopup>(), nullptr);
}

// What a won level is worth by its difficulty.
struct StarCase {
  LevelTag tag;
  // Currency is the square of the stars up to veryHard (1, 9, 25), but extremeHard stays at 25 for
  // its 7 stars, so one cannot be derived from the other.
  int stars, currency;
};
constexpr StarCase kStarsByDifficulty[] = {{LevelTag::normal, 1, 1},
                                           {LevelTag::hard, 3, 9},
                                           {LevelTag::veryHard, 5, 25},
                                           {LevelTag::extremeHard, 7, 25}};

TEST_F(LevelEndTest, StarsAndCurrencyFollowTheDifficulty) {
  for (const StarCase& c : kStarsByDifficulty) {
    SCOPED_TRACE(static_cast<int>(c.tag));
    // Currency adds up over wins, so it starts each case at 0. The loop does not reset the stars:
    // adding would give 1 + 3 = 4 in the second case, where 3 is expected.
    Data().SetTournamentCurrency(0);
    PlayMain(0);
    CoreGameContainer::ActiveLevelConfig()->levelTag = c.tag;
    Level().WinLevel();
    EXPECT_EQ(Gains().Star, c.stars) << "assigned, not added";
    EXPECT_EQ(Data().TournamentCurrency(), c.currency);
    // The win popup is cleared away so that the next case starts its level without it.
    MainContainer::PopupManager()->RemoveAllPopups();
  }
}

// The level flow's own star booking writes the total it is given plus the level's stars, unlike the
// main mode's win, which leaves PlayerStar to the home screen.
TEST_F(LevelEndTest, TheLevelFlowsStarBookingAddsToTheGivenTotal) {
  for (const StarCase& c : kStarsByDifficulty) {
    SCOPED_TRACE(static_cast<int>(c.tag));
    Data().SetPlayerStar(2);
    Data().SetTournamentCurrency(4);
    // Cleared in each case, so the flag checked below must have been set by this case's call.
    Gains().HasChanged = false;
    PlayMain(0);
    CoreGameContainer::ActiveLevelConfig()->levelTag = c.tag;
    // The total passed in counts, not the stored one: a normal level gives 10 + 1 = 11, although
    // PlayerStar holds 2.
    Level().ApplyStarData(10);
    EXPECT_EQ(Data().PlayerStar(), 10 + c.stars);
    EXPECT_EQ(Gains().Star, c.stars);
    EXPECT_TRUE(Gains().HasChanged);
    EXPECT_EQ(Data().TournamentCurrency(), 4 + c.currency);
  }
  // 9 is none of the four difficulties in the table, so looking up its reward throws.
  CoreGameContainer::ActiveLevelConfig()->levelTag = static_cast<LevelTag>(9);
  EXPECT_THROW(Level().ApplyStarData(0), std::out_of_range);
  // 17 is what the last case of the loop wrote, 10 + 7 for extremeHard. The failed call was given
  // 0, so even a partial write would show.
  EXPECT_EQ(Data().PlayerStar(), 17) << "nothing written for an unknown difficulty";
}

// The win is one change: stopped part-way, none of it is kept, not even the score it raised first.
TEST_F(LevelEndTest, AnUnknownDifficultyStopsTheWinAndKeepsNoneOfIt) {
  PlayMain(0);
  CoreGameContainer::ActiveLevelConfig()->levelTag = static_cast<LevelTag>(9);
  EXPECT_THROW(Level().WinLevel(), std::out_of_range);
  EXPECT_EQ(Data().PlayerScore(), 0);
  EXPECT_EQ(Data().TournamentCurrency(), 0);
}

TEST_F(LevelEndTest, ThreeRevivesAreOfferedAndTheFourthFillGoesStraightToTheLosePopup) {
  auto mode = PlayMain(2);
  for (int fill = 1; fill <= 3; ++fill) {
    SCOPED_TRACE(fill);
    Level().LoseLevel();
    Settle();
    EXPECT_NE(Active<core_game::ReturnToGamePopup>(), nullptr);
    // Making the offer uses it up, whether or not the player takes it: the count reads 2, 1, 0
    // although each popup is removed unanswered.
    EXPECT_EQ(mode->RemainedTryForReturnToGame(), 3 - fill);
    MainContainer::PopupManager()->RemoveAllPopups();
    h.Step();
  }
  // Three fills have passed, yet no loss is logged while there was still an offer to make.
  EXPECT_FALSE(gameAnalytics->Has("Lvl_Lose_2"));
  Level().LoseLevel();
  Settle();
  EXPECT_NE(Active<core_game::LosePopup>(), nullptr);
  EXPECT_EQ(Level().GameState, Flow::Lost);
  EXPECT_TRUE(gameAnalytics->Has("Lvl_Lose_2"));
  EXPECT_TRUE(firebase->Has("Lvl_Lose_2"));

  // The next level starts with the offers again.
  PlayMain(2);
  // This is still the mode object from the first PlayMain, so starting a level must reset its
  // counter from 0 to 3.
  EXPECT_EQ(mode->RemainedTryForReturnToGame(), 3);
}

// The Yalda event active with its own currency per difficulty.
void ActivateYalda() {
  // Only normal (2) and veryHard (5) levels are given a score here; a test on another difficulty
  // would depend on the config's defaults.
  auto config = std::make_shared<live_ops::YaldaEventConfig>();
  config->NormalLevelScore = 2;
  config->VeryHardLevelScore = 5;
  auto model = std::make_shared<live_ops::EventActivationModel>();
  model->hasActivated = true;
  model->config = config;
  MainContainer::LiveOpsSubContainer()->Init();
  MainContainer::LiveOpsSubContainer()->EventModelCollection.Add(typeid(live_ops::YaldaEventConfig), model);
}

TEST_F(LevelEndTest, TheYaldaModeCountsItsOwnLevelAndPaysTheEventCurrency) {
  ActivateYalda();
  Data().SetYaldaLevel(1);
  Data().SetYaldaCurrency(10);
  auto mode = Play<core_game::YaldaLevelGenerator>();
  EXPECT_TRUE(core_game::IsYaldaMode());
  EXPECT_EQ(mode->LevelThemeKey(), "YaldaTheme");
  EXPECT_EQ(Level().CachedNumberOfRevives, 1);
  EXPECT_TRUE(gameAnalytics->events.empty()) << "no start events in this mode";
  CoreGameContainer::ActiveLevelConfig()->levelTag = LevelTag::veryHard;
  Level().WinLevel();
  EXPECT_EQ(Data().YaldaLevel(), 2);
  EXPECT_EQ(Data().YaldaCurrency(), 10 + 5);
  // The win moves only the Yalda counters; the main mode's score and the pending stars stay at 0.
  EXPECT_EQ(Data().PlayerScore(), 0);
  EXPECT_EQ(Gains().Star, 0);
  EXPECT_TRUE(Gains().HasChanged);
  EXPECT_TRUE(gameAnalytics->events.empty()) << "no win events until the popup is left";
  Settle();
  ASSERT_NE(Active<core_game::WinPopup>(), nullptr);
  Active<core_game::WinPopup>()->LoadMainMenu();
  // The event carries the level after the win, 2, unlike the main mode's, which carries the number
  // before it.
  EXPECT_TRUE(gameAnalytics->Has("yld_Lvl_Win_2"));
}

// The mode lives for the run; the event may start after it was made, or not be running at all.
TEST_F(LevelEndTest, AYaldaWinTakesTheCurrencyOfTheEventActiveAtTheWinAndNoneWithoutIt) {
  auto mode = Play<core_game::YaldaLevelGenerator>();
  CoreGameContainer::ActiveLevelConfig()->levelTag = LevelTag::normal;
  // The capture has to exist before the win, since the message about the inactive event is logged
  // during it.
  engine::LogCapture log;
  Level().WinLevel();
  EXPECT_EQ(Data().YaldaLevel(), 1) << "the win is booked";
  EXPECT_EQ(Data().YaldaCurrency(), 0);
  EXPECT_TRUE(log.Contains("not active"));

  ActivateYalda();
  Play<core_game::YaldaLevelGenerator>();
  CoreGameContainer::ActiveLevelConfig()->levelTag = LevelTag::normal;
  Level().WinLevel();
  EXPECT_EQ(Data().YaldaLevel(), 2);
  // Only the second win pays, 0 + 2; the first is not made up for once the event is active.
  EXPECT_EQ(Data().YaldaCurrency(), 2);
}

}  // namespace
}  // namespace levelend_test
