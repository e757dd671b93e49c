// The game binary with the developer options: the test event started from the panel, its start
// popup and button on the home screen, level 1 played through the event's start-block popup and won
// through its win-block popup to the win popup and back to the menu.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core_game/board/level_view.h"
#include "core_game/board/tile_handler.h"
#include "core_game/popups/level_exit_popup.h"
#include "core_game/popups/lose_popup.h"
#include "core_game/popups/return_to_game_popup.h"
#include "foundation/utils/time_utils.h"
#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"
#include "platform/engine/texture.h"
#include "platform/render/png_io.h"
#include "tests/levelend/binary_run_fixture.h"

namespace {

namespace fs = std::filesystem;

// Screen points from the top left of the 1080 × 1920 frame.
constexpr const char* kDevButton = "85 45";
constexpr const char* kStartEvent = "845 150";    // the panel's Start, by its title
constexpr const char* kPopupButton = "540 1210";  // the event popups' one button
constexpr const char* kPlayButton = "540 1160";
constexpr const char* kWinReturnButton = "540 1230";
constexpr int kDevFrame = 380;
constexpr int kStartFrame = 390;
constexpr int kStartPopupCloseFrame = 470;
constexpr int kHomeShotFrame = 530;
constexpr int kPlayFrame = 540;
constexpr int kStartBlockCloseFrame = 760;
constexpr int kFirstTileFrame = 820;

class LiveOpsAppTest : public levelend_test::BinaryRunTest {
 protected:
  // The taps that win level 1 as the binary deals it, worked out on the same board here.
  std::string WinningTaps(int firstFrame, int* lastFrame) {
    PlayMain(0);
    h.RunFor(3);
    return TapsThatWinTheActiveLevel(firstFrame, lastFrame);
  }
  static std::string At(int frame, const char* point) {
    return std::to_string(frame) + " tap " + point + "\n";
  }
  fs::path Shot(const std::string& name) { return fs::path(KASHI_BINARY).parent_path() / name; }
  // Whether the shot shows an event popup: the star on its light panel, centred on the screen.
  static bool ShowsEventPopup(const fs::path& shot) {
    auto picture = platform::ReadPng(shot.string());
    if (!picture) return false;
    auto rgb = [&](int x, int y) {
      const uint32_t p = picture->pixels[static_cast<size_t>(y) * picture->width + x];
      return std::array<int, 3>{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                static_cast<int>(p & 0xFF)};
    };
    const auto star = rgb(540, 860), panel = rgb(540, 1070);
    return star[0] > 200 && star[1] > 120 && star[2] < 100 && panel[0] > 230 && panel[1] > 230 &&
           panel[2] > 210;
  }
  // Whether the shot's pixel at (x, y) from the top left is more red than blue.
  static bool Reddish(const fs::path& shot, int x, int y) {
    auto picture = platform::ReadPng(shot.string());
    if (!picture) return false;
    const uint32_t p = picture->pixels[static_cast<size_t>(y) * picture->width + x];
    return (p >> 16 & 0xFF) > (p & 0xFF);
  }
  int RunDev(const std::string& script, int frames, const std::string& screenshot = "") {
    return Run(script, frames, screenshot, "--dev");
  }
  void FreshData() { story_testing::FreshDataPastTheIntro(dir / "data"); }
  // The win streak (the panel's second event) started from the developer panel, a run started from its
  // button through matchmaking, the popup closed, and the play button pressed at kRunPlayFrame.
  static constexpr int kRunPlayFrame = 900;
  static std::string StartARunAndPlay() {
    constexpr const char* kNextEvent = "660 150";        // the panel's event name: the next event
    constexpr const char* kStreakButton = "960 510";     // the first button of the right bar
    constexpr const char* kStreakStart = "540 1440";     // the start section's start
    constexpr const char* kStreakContinue = "540 1560";  // matchmaking's continue
    constexpr const char* kStreakClose = "110 280";      // the popup's close cross
    return At(kDevFrame, kDevButton) + At(kDevFrame + 5, kNextEvent) + At(kDevFrame + 10, kStartEvent) +
           At(450, kStreakButton) + At(520, kStreakStart) + At(720, kStreakContinue) + At(800, kStreakClose) +
           At(kRunPlayFrame, kPlayButton);
  }
};

TEST_F(LiveOpsAppTest, TheTestEventStartedFromThePanelBlocksLevelOnesStartAndWinOnTheWayToTheWinPopup) {
  int afterTaps = 0;
  const std::string tiles = WinningTaps(kFirstTileFrame, &afterTaps);
  const int winBlockFrame = afterTaps + 90;
  const std::string toHome =
      At(kDevFrame, kDevButton) + At(kStartFrame, kStartEvent) + At(kStartPopupCloseFrame, kPopupButton);
  const std::string toWinBlock =
      toHome + At(kPlayFrame, kPlayButton) + At(kStartBlockCloseFrame, kPopupButton) + tiles;

  ASSERT_EQ(RunDev(At(kDevFrame, kDevButton) + At(kStartFrame, kStartEvent), kStartPopupCloseFrame,
                   Shot("live_ops_start_popup.png").string()),
            0);
  EXPECT_TRUE(ShowsEventPopup(Shot("live_ops_start_popup.png")));
  FreshData();
  ASSERT_EQ(RunDev(toHome, kHomeShotFrame, Shot("live_ops_event_button.png").string()), 0);
  EXPECT_FALSE(ShowsEventPopup(Shot("live_ops_event_button.png")));
  FreshData();
  ASSERT_EQ(RunDev(toHome + At(kPlayFrame, kPlayButton), kStartBlockCloseFrame,
                   Shot("live_ops_start_block_popup.png").string()),
            0);
  EXPECT_TRUE(ShowsEventPopup(Shot("live_ops_start_block_popup.png")));
  FreshData();
  ASSERT_EQ(RunDev(toWinBlock, winBlockFrame, Shot("live_ops_win_block_popup.png").string()), 0);
  EXPECT_TRUE(ShowsEventPopup(Shot("live_ops_win_block_popup.png")));
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 1);
  }
  FreshData();
  const std::string round =
      toWinBlock + At(winBlockFrame, kPopupButton) + At(winBlockFrame + 90, kWinReturnButton);
  ASSERT_EQ(RunDev(round, winBlockFrame + 330, Shot("live_ops_back_home.png").string()), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 1);
  EXPECT_EQ(prefs.GetInt("PlayerStar", -1), 3)
      << "the win popup was left and the menu credited the level's star";
  const std::string start = prefs.GetString("TestLiveops_Start_Token", "");
  ASSERT_FALSE(start.empty()) << "started from the panel";
  const int64_t day = foundation::TimeUtils::GetStartOfDayEpoch(std::stoll(start));
  EXPECT_EQ(prefs.GetInt("TestLiveops_Start_Popup_Id" + std::to_string(day), 0), 1)
      << "the start popup was closed";
}

}  // namespace

namespace {

// The win streak from the panel (the second loaded event): a run started from its button, level 1
// won, and the popup meeting the player by itself with the racers one step on.
TEST_F(LiveOpsAppTest, TheWinStreakStartedFromThePanelCountsLevelOnesWinAsAStepOfTheRun) {
  int afterTaps = 0;
  const std::string tiles = WinningTaps(kRunPlayFrame + 280, &afterTaps);
  const std::string script = StartARunAndPlay() + tiles + At(afterTaps + 180, kWinReturnButton);
  ASSERT_EQ(RunDev(script, afterTaps + 620, Shot("win_streak_after_level.png").string()), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 1);
  EXPECT_FALSE(prefs.GetString("WinStreak_Inner_Start_Token", "").empty()) << "the run started";
  EXPECT_EQ(prefs.GetInt("WinStreak_Sequence_Win_Count_Token", 0), 1)
      << "level 1's win is the run's first step";
  const int remaining = prefs.GetInt("WinStreak_Remaining_Users_Count_Token", 100);
  EXPECT_LT(remaining, 100) << "the popup opened by itself and played the step";
  EXPECT_GT(remaining, 0);
}

// A run lost: level 4 (whose free tiles fill the bar without a set) played in a run from the panel, the
// bar filled, the level's revive offer and the streak's own declined; the menu's popup shows the
// player's figure falling and the run is over.
TEST_F(LiveOpsAppTest, ARunLostWithBothRevivesDeclinedEndsWithThePlayersFigureFalling) {
  constexpr int kLevel = 3;
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    prefs.SetInt("PlayerScore", kLevel);
    prefs.SetInt("PlayerHeart", 3);
    prefs.SetInt("HasFirstHeart", 1);
    prefs.Save();
  }
  levelend_test::InputScript script(kRunPlayFrame + 280);
  for (const levelend_test::ScriptTap& tap : PlanFillingTheBar(kLevel)) script.Tap(tap);
  auto* offer = Active<core_game::ReturnToGamePopup>();
  ASSERT_TRUE(offer && !offer->closeButtons.empty()) << "the level's revive offer";
  script.Tap({ButtonPoint(offer->closeButtons.back()), 150});
  script.Tap({{540, 1369}, 150});  // the streak's own offer: its "no thanks"
  // No run here, so the harness goes straight on to the lose popup.
  Tap(offer->closeButtons.back().Get());
  h.RunFor(3);
  auto* lost = Active<core_game::LosePopup>();
  ASSERT_TRUE(lost) << "the lose popup";
  script.Tap({ButtonPoint(lost->returnButton), 240});
  ASSERT_EQ(
      RunDev(StartARunAndPlay() + script.text(), script.frame() + 30, Shot("win_streak_lost.png").string()),
      0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), kLevel) << "the level was lost";
  EXPECT_EQ(prefs.GetInt("PlayerHeart", -1), 2) << "the lose popup took one";
  EXPECT_EQ(prefs.GetString("WinStreak_Inner_Start_Token", ""), "") << "the run is over";
  EXPECT_EQ(prefs.GetInt("WinStreak_Sequence_Win_Count_Token", 0), 0);
}

// Leaving a level of the run counts as a lost step: level 1 left through the exit button, the streak's
// warning and the ordinary confirmation both confirmed, ends the run.
TEST_F(LiveOpsAppTest, LeavingALevelOfTheRunThroughItsExitEndsTheRun) {
  PlayMain(0);
  h.RunFor(3);
  engine::GameObject* back = h.Find("CoreGameCanvas/ReturnButton");
  ASSERT_NE(back, nullptr);
  Tap(back->GetComponent<engine::Button>());
  Settle();
  auto* confirm = Active<core_game::LevelExitPopup>();
  ASSERT_TRUE(confirm && confirm->levelExitButton) << "the exit confirmation";
  const levelend_test::Point exitPoint = ScreenPoint(*back);
  const levelend_test::Point confirmPoint = ButtonPoint(confirm->levelExitButton);
  levelend_test::InputScript script(kRunPlayFrame + 280);
  script.Tap({exitPoint, 90});
  script.Tap({confirmPoint, 150});  // the streak's warning, in the same popup
  script.Tap({confirmPoint, 240});  // the ordinary confirmation
  ASSERT_EQ(RunDev(StartARunAndPlay() + script.text(), script.frame() + 200), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", 0), 0) << "level 1 was left";
  EXPECT_EQ(prefs.GetInt("PlayerHeart", -1), 4) << "the confirmed exit took a heart";
  EXPECT_EQ(prefs.GetString("WinStreak_Inner_Start_Token", ""), "") << "the run is over";
}

}  // namespace

namespace {

// The duel from the panel (the third loaded event), from a fresh data folder: an opponent asked for
// from its button, the start rewards, level 1 played from the duel popup through the start and win
// flags and won, the duel ended from the panel and its win reward claimed from the result.
TEST_F(LiveOpsAppTest, TheDuelStartedFromThePanelCountsAWonLevelAndPaysItsWinRewardFromTheResult) {
  constexpr const char* kNextEvent = "660 150";
  constexpr const char* kDuelButton = "120 310";     // the first button of the left bar
  constexpr const char* kFindOrPlay = "540 1440";    // the search tab's find button, later its play button
  constexpr const char* kClaim = "540 1410";         // the claim popup's button
  constexpr const char* kFlagContinue = "540 1240";  // the win flag's button
  constexpr const char* kEndDuel = "950 1305";       // the panel's "End duel"
  constexpr const char* kResultClaim = "540 1420";   // the result's win button
  constexpr int kPlay = 890;
  int afterTaps = 0;
  const std::string tiles = WinningTaps(kPlay + 370, &afterTaps);
  const int winReturn = afterTaps + 180;
  const int home = winReturn + 200;
  // The duel is the fifth event the panel lists.
  std::string toSearch = At(kDevFrame, kDevButton);
  for (int i = 1; i <= 4; ++i) toSearch += At(kDevFrame + 5 * i, kNextEvent);
  toSearch += At(kDevFrame + 25, kStartEvent) + At(460, kDuelButton) + At(520, kFindOrPlay);
  const std::string script = toSearch + At(760, kClaim) + At(830, kDuelButton) + At(kPlay, kFindOrPlay) +
                             tiles + At(afterTaps + 90, kFlagContinue) + At(winReturn, kWinReturnButton) +
                             At(home, kDevButton) + At(home + 5, kEndDuel) + At(home + 60, kDuelButton) +
                             At(home + 160, kResultClaim);
  // Shots on the way: the search under way, the running duel after the win, and the result.
  ASSERT_EQ(RunDev(toSearch, 570, Shot("duel_search.png").string()), 0);
  FreshData();
  const std::string toHome = script.substr(0, script.find(At(home, kDevButton)));
  ASSERT_EQ(RunDev(toHome + At(home, kDuelButton), home + 90, Shot("duel_running.png").string()), 0);
  // The bar between the fighters: 10 points against the bot's none shows 30 % red and 70 % blue.
  EXPECT_TRUE(Reddish(Shot("duel_running.png"), 300, 980));
  EXPECT_FALSE(Reddish(Shot("duel_running.png"), 500, 980)) << "past 30 % the bar is the player's blue";
  FreshData();
  const std::string toPlay = script.substr(0, script.find(tiles));
  ASSERT_EQ(RunDev(toPlay, kPlay + 120, Shot("duel_start_flag.png").string()), 0);
  EXPECT_FALSE(Reddish(Shot("duel_start_flag.png"), 540, 300)) << "the start flag's blue panel has come down";
  FreshData();
  const std::string toWinFlag = script.substr(0, script.find(At(afterTaps + 90, kFlagContinue)));
  ASSERT_EQ(RunDev(toWinFlag, afterTaps + 85, Shot("duel_win_flag.png").string()), 0);
  EXPECT_TRUE(Reddish(Shot("duel_win_flag.png"), 567, 811)) << "the win flag's picture";
  FreshData();
  const std::string toResult = script.substr(0, script.find(At(home + 160, kResultClaim)));
  ASSERT_EQ(RunDev(toResult, home + 150, Shot("duel_result.png").string()), 0);
  FreshData();
  ASSERT_EQ(RunDev(script, home + 260, Shot("duel_win_reward.png").string()), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 1) << "level 1 was won";
  EXPECT_EQ(prefs.GetInt("PlayerMagnetPowerup", -1), 3 + 1) << "the win reward's magnet";
  EXPECT_EQ(prefs.GetInt("PlayerShufflePowerup", -1), 1) << "the win reward's shuffle, none before";
  EXPECT_GE(prefs.GetInt("PlayerCoin", -1), 1000 + 50 + 300) << "the start and win rewards' coins";
  EXPECT_EQ(
      prefs.GetInt("Is_Event_Features.DuelEvent.Script.Model.Configs.DuelEventConfig_Started_By_Player", 0),
      1);
  EXPECT_EQ(prefs.GetString("DuelOwedRewards", "absent"), "absent") << "everything owed was paid";
  EXPECT_EQ(prefs.GetString("Duel_Participant_Timer", "absent"), "absent") << "the duel is over";
  EXPECT_EQ(prefs.GetString("Duel_Start_Token", "absent"), "absent") << "the result ended the event";
}

}  // namespace
