// The game binary from a fresh data folder: the HUD's profile button opens the editor, a name is typed,
// a locked avatar and a locked frame are picked, saved and confirmed; the coins fall by their price and
// the HUD shows the new pictures. Then the music is switched off on the Setting page and the Home page's
// shortcut leads to the Decoration page.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"
#include "platform/engine/texture.h"
#include "platform/render/png_io.h"
#include "tests/home/home_app_fixture.h"

namespace home_test {
namespace {

namespace fs = std::filesystem;

// Screen points from the top left of the 1080 × 1920 frame, and the frames a player would tap on.
constexpr const char* kName = "کاشی";
const std::string kToConfirmation =
    "450 tap 970 300\n"  // the HUD's avatar
    "500 tap 540 760\n"  // the name field
    "505 text " +
    std::string(kName) +
    "\n"
    "520 tap 858 1312\n"   // the 300-coin avatar, first in the second row
    "560 tap 350 910\n"    // the frames' tab
    "600 tap 434 1080\n"   // the 200-coin frame, third in the row
    "640 tap 540 1610\n";  // save
constexpr int kConfirmFrame = 680;
constexpr const char* kConfirm = "680 tap 720 1167\n";
constexpr int kHudAvatarX = 970, kHudAvatarY = 300;
// Then the Home page's Setting shortcut, the music switch, the Home tab and the Decoration shortcut.
constexpr const char* kMusicOffThenDecoration =
    "760 tap 160 1397\n"
    "820 tap 849 616\n"
    "870 tap 98 1805\n"
    "930 tap 919 1397\n";
constexpr int kDecorationFrame = 1000;

// A first start on a fresh data folder, past the story's intro; a game server that refuses at once.
class ProfileAppTest : public HomeAppTest {};

TEST_F(ProfileAppTest, ABoughtAvatarAndFrameShowOnTheHudThenTheMusicGoesOffAndTheShortcutLeadsToTheRoom) {
  // The editor under its confirmation; nothing paid yet.
  ASSERT_EQ(Run(kToConfirmation, kConfirmFrame - 5, Shot("profile_app_confirmation.png")), 0) << Log();
  {
    engine::SqlitePrefs prefs(Store());
    EXPECT_EQ(prefs.GetInt("PlayerCoin", -1), 1000);
    EXPECT_FALSE(prefs.HasKey("PurchasedAvatars"));
  }
  ASSERT_TRUE(fs::exists(Shot("profile_app_confirmation.png")));

  ASSERT_EQ(Run(kToConfirmation + kConfirm, kConfirmFrame + 100, Shot("profile_app_hud.png")), 0) << Log();
  engine::SqlitePrefs prefs(Store());
  EXPECT_EQ(prefs.GetInt("PlayerCoin", -1), 500) << "the first run's 1000, less 300 and 200";
  EXPECT_EQ(prefs.GetString("PurchasedAvatars", ""), "Avatar-05");
  EXPECT_EQ(prefs.GetString("PurchasedFrames", ""), "Frame-03");
  EXPECT_EQ(prefs.GetString("PlayerAvatarKey", ""), "Avatar-05");
  EXPECT_EQ(prefs.GetString("PlayerAvatarFrameKey", ""), "Frame-03");
  EXPECT_EQ(prefs.GetString("PlayerName", ""), kName) << "as typed";
  auto after = platform::ReadPng(Shot("profile_app_hud.png").string());
  ASSERT_TRUE(after);
  // The HUD's frame ring, its left side: the bought frame is golden, the first run's is not.
  auto goldenPixels = [](const engine::Texture& shot) {
    int count = 0;
    for (int y = kHudAvatarY - 30; y < kHudAvatarY + 40; ++y)
      for (int x = kHudAvatarX - 80; x < kHudAvatarX - 60; ++x) {
        const uint32_t rgb = Rgb(shot, x, y);
        const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
        count += r > 200 && g > 180 && b < 160;
      }
    return count;
  };
  EXPECT_GT(goldenPixels(*after), 100);
  ASSERT_EQ(Run("", 440, Shot("profile_app_hud_first_run.png")), 0) << Log();
  auto firstRun = platform::ReadPng(Shot("profile_app_hud_first_run.png").string());
  ASSERT_TRUE(firstRun);
  EXPECT_LT(goldenPixels(*firstRun), 10);

  // The music off on the Setting page, then the Decoration page from the Home page's shortcut.
  ASSERT_EQ(Run(kToConfirmation + kConfirm + kMusicOffThenDecoration, kDecorationFrame,
                Shot("profile_app_decoration.png")),
            0)
      << Log();
  {
    engine::SqlitePrefs after(Store());
    EXPECT_EQ(after.GetInt("MusicSettingActiveness", -1), 0);
    EXPECT_EQ(after.GetInt("SfxSettingActiveness", 1), 1);
  }
  auto decoration = platform::ReadPng(Shot("profile_app_decoration.png").string());
  ASSERT_TRUE(decoration);
  const uint32_t tab = Rgb(*decoration, 738, 1800);
  EXPECT_GT((tab >> 8) & 0xff, ((tab >> 16) & 0xff) + 40) << "the highlight under the Decoration tab";
  EXPECT_NE(Rgb(*decoration, 540, 1100), 0xF6E7C8u) << "the room's floor, not the Home page";
}

}  // namespace
}  // namespace home_test
