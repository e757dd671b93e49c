// The game binary driven through the main menu by recorded input from a fresh data folder: swipes from
// Home to Shop and back, a tab tap, the exit popup opened and closed with the back key, and the play
// button into level 1; with headless screenshots of the Home page, of the pager between two pages and
// of the exit popup.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kashi_build_paths.h"
#include "platform/engine/texture.h"
#include "platform/render/png_io.h"
#include "tests/home/home_app_fixture.h"
#include "tests/net/loopback.h"

namespace home_test {
namespace {

namespace fs = std::filesystem;

// Screen points from the top left of the 1080 × 1920 frame.
constexpr int kMenuFrame = 450;   // the main menu is interactive well before this
constexpr int kSwipeFrames = 45;  // the drag, the snap and a little rest
constexpr int kTabY = 1805;       // the middle of the tab bar
// Beside the active tab's icon, inside the highlight under it (tabs widen from 196 to 296 units).
constexpr int kHighlightHomeX = 48, kHighlightShopX = 1032;
constexpr uint32_t kTabBarColour = 0x22395B, kMenuBackground = 0xF6E7C8;

class MainMenuAppTest : public HomeAppTest {
 protected:
  // One swipe across the pager starting at `frame`, `dx` reference pixels sideways (the pager follows
  // the finger from where the drag began, 10 pixels in).
  static std::string Swipe(int frame, int dx) {
    std::ostringstream out;
    const int x0 = dx < 0 ? 950 : 130, y = 900;
    out << frame << " down " << x0 << " " << y << "\n";
    for (int i = 1; i <= 10; ++i) out << frame + i << " move " << x0 + dx * i / 10 << " " << y << "\n";
    out << frame + 11 << " up " << x0 + dx << " " << y << "\n";
    return out.str();
  }
  static bool Greenish(uint32_t rgb) {
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return g > r + 30 && g > b + 30;
  }

  // The events the run sent to the desktop GameAnalytics kit, wherever in the data folder it keeps them.
  std::string GameAnalytics() {
    for (const auto& entry : fs::recursive_directory_iterator(_dir / "data"))
      if (entry.path().filename() == "gameanalytics.jsonl") {
        std::ifstream in(entry.path());
        return std::string(std::istreambuf_iterator<char>(in), {});
      }
    return "";
  }
};

TEST_F(MainMenuAppTest, SwipesTabsTheBackKeyAndThePlayButtonWorkInTheGame) {
  std::string script;
  int frame = kMenuFrame;
  for (int i = 0; i < 4; ++i, frame += kSwipeFrames) script += Swipe(frame, -700);  // Home → Shop
  const std::string toShop = script;
  const int atShop = frame;
  for (int i = 0; i < 4; ++i, frame += kSwipeFrames) script += Swipe(frame, 700);  // and back
  const int atHome = frame;
  script += std::to_string(frame) + " tap 590 " + std::to_string(kTabY) + "\n";  // the Setting tab
  frame += 40;
  script += std::to_string(frame) + " key back\n";  // the exit popup
  const int exitShown = frame + 50;
  const std::string toExitPopup = script;
  frame += 60;
  script += std::to_string(frame) + " key back\n";  // and closed again
  frame += 50;
  script += std::to_string(frame) + " tap 98 " + std::to_string(kTabY) + "\n";  // the Home tab
  frame += 40;
  const int playFrame = frame;
  script += std::to_string(frame) + " tap 540 1160\n";  // the play button

  // The Home page as the game opens it.
  ASSERT_EQ(Run("", kMenuFrame - 10, Shot("main_menu_home.png")), 0) << Log();
  auto home = platform::ReadPng(Shot("main_menu_home.png").string());
  ASSERT_TRUE(home);
  EXPECT_EQ(Rgb(*home, 540, 960), kMenuBackground);
  EXPECT_TRUE(Greenish(Rgb(*home, kHighlightHomeX, kTabY))) << "the highlight under the Home tab";
  EXPECT_EQ(Rgb(*home, kHighlightShopX, kTabY), kTabBarColour);

  // Four swipes reach the Shop page, its tab highlighted.
  ASSERT_EQ(Run(toShop, atShop, _dir / "shop.png"), 0) << Log();
  auto shop = platform::ReadPng((_dir / "shop.png").string());
  ASSERT_TRUE(shop);
  EXPECT_TRUE(Greenish(Rgb(*shop, kHighlightShopX, kTabY))) << "the highlight under the Shop tab";
  EXPECT_EQ(Rgb(*shop, kHighlightHomeX, kTabY), kTabBarColour);

  // The pager between Home and Leaderboard, with the finger still down half a page along (the first move
  // starts the drag, the second carries the pager 540 pixels).
  const std::string held = std::to_string(kMenuFrame) + " down 900 900\n" + std::to_string(kMenuFrame + 2) +
                           " move 880 900\n" + std::to_string(kMenuFrame + 5) + " move 340 900\n";
  ASSERT_EQ(Run(held, kMenuFrame + 10, Shot("main_menu_between_pages.png")), 0) << Log();
  auto between = platform::ReadPng(Shot("main_menu_between_pages.png").string());
  ASSERT_TRUE(between);
  EXPECT_TRUE(Greenish(Rgb(*home, 740, 1160))) << "the play button's plate, on Home";
  EXPECT_FALSE(Greenish(Rgb(*between, 740, 1160))) << "the play button half a page to the left";
  EXPECT_TRUE(Greenish(Rgb(*between, 240, 1100))) << "its right half, still on the screen";

  // Back on Home, the Setting tab tapped, the exit popup over the menu.
  ASSERT_EQ(Run(toExitPopup, exitShown, Shot("main_menu_exit_popup.png")), 0) << Log();
  auto exit = platform::ReadPng(Shot("main_menu_exit_popup.png").string());
  ASSERT_TRUE(exit);
  EXPECT_NE(Rgb(*exit, 540, 100), kMenuBackground) << "the menu dimmed under the popup";
  EXPECT_NE(Rgb(*exit, 540, 100), Rgb(*home, 540, 100));
  (void)atHome;

  // The whole walk, ending in level 1 from the play button.
  ASSERT_EQ(Run(script, playFrame + 240, _dir / "level.png"), 0) << Log();
  EXPECT_NE(GameAnalytics().find("\"Lvl_Start_0\""), std::string::npos) << "level 1 (index 0) started\n"
                                                                        << Log();
}

}  // namespace
}  // namespace home_test
