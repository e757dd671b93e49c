// The game binary played by recorded input: from the main menu into level 1, won, back to the menu;
// and a level lost with the revive refused. The taps are worked out here, on the same board in the
// headless harness: the winning order from the solver, each tile's place on the screen from its view.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core_game/board/level_view.h"
#include "core_game/board/tile_handler.h"
#include "core_game/model/level_config.h"
#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"
#include "platform/render/png_io.h"
#include "tests/core_game/solver.h"
#include "tests/levelend/binary_run_fixture.h"

namespace levelend_test {
namespace {

namespace fs = std::filesystem;
using core_game::testing_support::SolverTap;

// Screen points are counted from the top left of the 1080 × 1920 frame.
constexpr int kScreenHeight = 1920;
constexpr int kPlayFrame = 450;       // the main menu is up well before this
constexpr int kFirstTileFrame = 700;  // the level's intro has ended
constexpr int kFramesPerTap = 45;     // a flight, a match pause and the shrink
const char* kPlayButton = "540 1160";
const char* kWinReturnButton = "540 1230";
const char* kReviveGiveUpButton = "540 1320";
const char* kClaimButton = "540 1410";  // the claim popup's "دریافت"
const char* kLuckyBar = "440 300";      // the Home page's lucky-plant bar
// Frames after the win popup's return button: icons in flight into the star counter; the lucky-plant
// bar filling; the playback over and the claim popup up.
constexpr int kPlaybackIconsFrames = 100;
constexpr int kLuckyFillFrames = 110;
constexpr int kClaimFrames = 400;

struct Point {
  int x, y;
};

class AppLoopTest : public BinaryRunTest {
 protected:
  // Level `playerScore` of the main list as the binary will deal it, with its intro over.
  void OpenLevel(int playerScore) {
    PlayMain(playerScore);
    h.RunFor(3);
  }
  Point ScreenPoint(const core_game::TileGridPosition& cell, int layer) {
    auto* tile = CoreGameContainer::LevelView()->FindTileHandler({cell, layer});
    EXPECT_NE(tile, nullptr);
    if (!tile) return {0, 0};
    engine::Vec2 p = engine::testkit::CentreOf(tile->gameObject());
    return {static_cast<int>(p.x + 0.5f), kScreenHeight - static_cast<int>(p.y + 0.5f)};
  }
  // Where to tap, in order, to win the open level; none when the solver finds no way.
  std::vector<Point> WinningTaps() {
    const core_game::LevelConfig& level = *CoreGameContainer::ActiveLevelConfig();
    auto order = core_game::testing_support::SolveLevel(level, level.TileBarSize);
    std::vector<Point> points;
    if (order)
      for (const SolverTap& tap : *order) points.push_back(ScreenPoint(tap.position, tap.layer));
    return points;
  }
  std::string Taps(const std::vector<Point>& points, int firstFrame) {
    std::ostringstream out;
    int frame = firstFrame;
    for (const Point& p : points) {
      out << frame << " tap " << p.x << " " << p.y << "\n";
      frame += kFramesPerTap;
    }
    return out.str();
  }
  // Where the screenshots go: beside the game binary in the build folder, never the sources.
  fs::path Shot(const std::string& name) { return fs::path(KASHI_BINARY).parent_path() / name; }
};

TEST_F(AppLoopTest, LevelOneIsPlayedToTheWinPopupAndBackToTheMainMenu) {
  OpenLevel(0);
  const std::vector<Point> points = WinningTaps();
  ASSERT_FALSE(points.empty());
  const int winFrame = kFirstTileFrame + kFramesPerTap * static_cast<int>(points.size()) + 90;
  const std::string toWin =
      std::to_string(kPlayFrame) + " tap " + kPlayButton + "\n" + Taps(points, kFirstTileFrame);

  // On the win popup.
  ASSERT_EQ(Run(toWin, winFrame, Shot("levelend_win_popup.png").string()), 0);
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 1);
    EXPECT_EQ(prefs.GetInt("PlayerStar", -1), 2)
        << "the first run's two, and the level's star waits for the menu";
  }
  story_testing::FreshDataPastTheIntro(dir / "data");
  // The whole round: the return button, then the menu plays the star back and credits it.
  ASSERT_EQ(Run(toWin + std::to_string(winFrame) + " tap " + kWinReturnButton + "\n", winFrame + 240), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 1);
  EXPECT_EQ(prefs.GetInt("PlayerStar", -1), 3);
  EXPECT_TRUE(fs::exists(Shot("levelend_win_popup.png")));
}

TEST_F(AppLoopTest, ALostLevelWithTheReviveRefusedShowsTheLosePopup) {
  // Level 4 (0-based 3) starts with enough free tiles of enough kinds to fill the bar without a set.
  constexpr int kLevel = 3;
  OpenLevel(kLevel);
  const core_game::LevelConfig& level = *CoreGameContainer::ActiveLevelConfig();
  std::vector<Point> points;
  std::map<core_game::TileType, int> taken;
  for (int l = 0; l < level.GetLayerNumber() && static_cast<int>(points.size()) < level.TileBarSize; ++l)
    for (const auto& t : level.layers[l].tiles) {
      if (CoveredFromAbove(level, l, t.tileGridPosition) || taken[t.tileType] == level.TileMatchCount - 1)
        continue;
      ++taken[t.tileType];
      points.push_back(ScreenPoint(t.tileGridPosition, l));
      if (static_cast<int>(points.size()) == level.TileBarSize) break;
    }
  ASSERT_EQ(static_cast<int>(points.size()), level.TileBarSize);
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    prefs.SetInt("PlayerScore", kLevel);
    prefs.SetInt("PlayerHeart", 3);
    prefs.SetInt("HasFirstHeart", 1);  // past the first set of hearts
  }
  const int offerFrame = kFirstTileFrame + kFramesPerTap * level.TileBarSize + 60;
  const std::string script = std::to_string(kPlayFrame) + " tap " + kPlayButton + "\n" +
                             Taps(points, kFirstTileFrame) + std::to_string(offerFrame) + " tap " +
                             kReviveGiveUpButton + "\n";
  ASSERT_EQ(Run(script, offerFrame + 150, Shot("levelend_lose_popup.png").string()), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerHeart", -1), 2) << "the lose popup took its heart";
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), kLevel);
  auto shot = platform::ReadPng(Shot("levelend_lose_popup.png").string());
  ASSERT_TRUE(shot);
}

// A level started from the command line comes after the same start-up as the main menu's: it is won
// to the win popup, whose return button leads to the main menu, as from a level the menu started.
TEST_F(AppLoopTest, ALevelStartedFromTheCommandLineIsWonToTheWinPopupAndBackToTheMenu) {
  constexpr int kLevel = 3;
  OpenLevel(kLevel);
  const std::vector<Point> points = WinningTaps();
  ASSERT_FALSE(points.empty());
  const int winFrame = kFirstTileFrame + kFramesPerTap * static_cast<int>(points.size()) + 90;
  const std::string toWin = Taps(points, kFirstTileFrame);
  const std::string level = "--level " + std::to_string(kLevel);

  // A little before the win picture has risen into place: the popup's entrance, seen inside its panel.
  ASSERT_EQ(Run(toWin, winFrame - 18, Shot("levelend_cli_win_popup_entering.png").string(), level), 0);
  auto win = platform::ReadPng(Shot("levelend_cli_win_popup_entering.png").string());
  ASSERT_TRUE(win);
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    EXPECT_EQ(prefs.GetInt("PlayerScore", 0), 0) << "a developer's level start records no progress";
  }

  // The main menu as the start-up opens it, and as the win popup's return button leads back to it.
  story_testing::FreshDataPastTheIntro(dir / "data");
  ASSERT_EQ(Run("", kPlayFrame, Shot("levelend_cli_menu_plain.png").string()), 0);
  story_testing::FreshDataPastTheIntro(dir / "data");
  const int backFrame = winFrame + 240;
  ASSERT_EQ(Run(toWin + std::to_string(winFrame) + " tap " + kWinReturnButton + "\n", backFrame,
                Shot("levelend_cli_menu_after.png").string(), level),
            0);
  auto plain = platform::ReadPng(Shot("levelend_cli_menu_plain.png").string());
  auto after = platform::ReadPng(Shot("levelend_cli_menu_after.png").string());
  ASSERT_TRUE(plain && after);
  // The play button, where the menu has it and the level screen has none.
  auto at = [](const engine::Texture& png, int x, int y) {
    return png.pixels[static_cast<size_t>(y) * png.width + x];
  };
  EXPECT_EQ(at(*after, 540, 1160), at(*plain, 540, 1160));
  EXPECT_NE(at(*win, 540, 1160), at(*plain, 540, 1160));
}

// Back on the Home page after a won level, the HUD plays the gains back: icons fly into the counters
// while they count. A game quit in the middle keeps them waiting and credits them once when it starts
// again.
TEST_F(AppLoopTest, LevelOnesGainsArePlayedBackOnTheHomePageAndCreditedOnce) {
  OpenLevel(0);
  const std::vector<Point> points = WinningTaps();
  ASSERT_FALSE(points.empty());
  const int winFrame = kFirstTileFrame + kFramesPerTap * static_cast<int>(points.size()) + 90;
  const std::string script = std::to_string(kPlayFrame) + " tap " + kPlayButton + "\n" +
                             Taps(points, kFirstTileFrame) + std::to_string(winFrame) + " tap " +
                             kWinReturnButton + "\n";
  ASSERT_EQ(Run(script, winFrame + kPlaybackIconsFrames, Shot("home_playback_icons.png").string()), 0);
  ASSERT_TRUE(platform::ReadPng(Shot("home_playback_icons.png").string()));
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 1);
    EXPECT_EQ(prefs.GetInt("PlayerStar", -1), 2) << "the level's star is still on its way";
  }
  ASSERT_EQ(Run("", 400), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerStar", -1), 3);
  EXPECT_FALSE(
      nlohmann::json::parse(prefs.GetString("PlayerRecentCoreChangedData", "{}")).value("HasChanged", false));
}

// A developer raises the level past the lucky plant's first level in the developer panel, wins a level
// with lucky-plant tiles, watches its points fill the bar on the Home page and opens the milestones.
TEST_F(AppLoopTest, ALuckyPlantLevelFillsTheBarAndTheMilestonesOpen) {
  constexpr int kLevel = 12;  // the first level with lucky-plant tiles
  OpenLevel(kLevel);
  const std::vector<Point> points = WinningTaps();
  ASSERT_FALSE(points.empty());
  const int winFrame = kFirstTileFrame + kFramesPerTap * static_cast<int>(points.size()) + 90;
  // The panel's PlayerScore row: +10, then +1 twice; then its Close button.
  const std::string raise =
      "300 tap 85 45\n303 tap 980 270\n306 tap 860 270\n309 tap 860 270\n312 tap 800 1535\n";
  const std::string toHome = raise + std::to_string(kPlayFrame) + " tap " + kPlayButton + "\n" +
                             Taps(points, kFirstTileFrame) + std::to_string(winFrame) + " tap " +
                             kWinReturnButton + "\n";
  ASSERT_EQ(Run(toHome, winFrame + kLuckyFillFrames, Shot("home_lucky_fill.png").string(), "--dev"), 0);
  ASSERT_TRUE(platform::ReadPng(Shot("home_lucky_fill.png").string()));
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    EXPECT_EQ(prefs.GetInt("PlayerScore", -1), kLevel + 1);
    EXPECT_GT(prefs.GetInt("PlayerLuckyPlantNumber", 0), 0) << "the level paid lucky-plant points";
  }

  story_testing::FreshDataPastTheIntro(dir / "data");
  // Once the playback is over: the claim popup of the filled step is taken, then the bar opens the
  // milestones.
  const int claimFrame = winFrame + kClaimFrames;
  const std::string toPopup = toHome + std::to_string(claimFrame) + " tap " + kClaimButton + "\n" +
                              std::to_string(claimFrame + 120) + " tap " + kLuckyBar + "\n";
  ASSERT_EQ(Run(toPopup, claimFrame + 240, Shot("home_lucky_popup.png").string(), "--dev"), 0);
  ASSERT_TRUE(platform::ReadPng(Shot("home_lucky_popup.png").string()));
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("LuckyPlantActiveStep", -1), 1) << "the first step was filled and paid";
}

}  // namespace
}  // namespace levelend_test
