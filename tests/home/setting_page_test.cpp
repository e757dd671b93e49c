// The Setting page's information on the real main menu: the public id and its copy, the version, the
// support page and the account button; and the game binary showing the page.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/player_data/public_id.h"
#include "home/settings/setting_tab_info_updater.h"
#include "kashi_build_paths.h"
#include "online/phone_auth/phone_authenticate_button.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/render/png_io.h"
#include "platform/services/app_info/app_info.h"
#include "platform/services/url/url_opener.h"
#include "tests/home/main_menu_fixture.h"
#include "tests/story/past_the_intro.h"

namespace home_test {
namespace {

using home::SettingTabInfoUpdater;

class SettingPageTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    platform::AppInfo::Set("2.3.4", "test.package");
    platform::UrlOpener::SetShared(&urls);
    Data().SetPlayerUniqueId("0123456789abcdef0123456789abcdef");
    OpenMenu();
    Manager()->SetMenuPage(MenuType::Setting, 0);
    h.RunFor(0.5);
    info = FindInScene<SettingTabInfoUpdater>();
    ASSERT_NE(info, nullptr);
  }
  void TearDown() override {
    platform::UrlOpener::SetShared(nullptr);
    platform::AppInfo::Reset();
    engine::Clipboard::SetText("");
    MainMenuTest::TearDown();
  }

  platform::FakeUrlOpener urls;
  SettingTabInfoUpdater* info = nullptr;
};

// The unique id logs the device in: the page shows and copies the public id, never the unique id.
TEST_F(SettingPageTest, ThePageShowsAndCopiesThePublicIdWithItsPrefixAndTheVersion) {
  const std::string publicId = foundation::PublicId::Of("0123456789abcdef0123456789abcdef");
  EXPECT_EQ(info->uniqueId->text, "Uid : " + publicId);
  EXPECT_EQ(info->version->text, "App Version : 2.3.4");
  engine::testkit::Tap(h, *info->copyDeviceInfoButton);
  h.Frames(2);
  EXPECT_EQ(engine::Clipboard::GetText(), "Uid : " + publicId);
  EXPECT_EQ(engine::Clipboard::GetText().find("0123456789abcdef0123"), std::string::npos);
  engine::testkit::Tap(h, *info->supportButton);
  h.Frames(2);
  ASSERT_EQ(urls.opened.size(), 1u);
  EXPECT_EQ(urls.opened[0], info->supportUrl);
}

TEST_F(SettingPageTest, TwoRefreshesLeaveTheAccountButtonOneClickAction) {
  info->UpdateUi();
  info->UpdateUi();
  online::PhoneAuthenticateButton* account = info->phoneAuthenticateButton.Get();
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->button->onClick.GetListenerCount(), 1);
}

// The game binary from a fresh data folder: the Home page's Setting shortcut leads to the page.
TEST(SettingPageAppTest, TheSettingShortcutOpensThePageInTheGame) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kashi_setting_run_" + std::to_string(::getpid()));
  story_testing::FreshDataPastTheIntro(dir / "data");
  std::ofstream(dir / "input.txt") << "450 tap 160 1397\n";
  const fs::path shot = fs::path(KASHI_BINARY).parent_path() / "setting_page.png";
  const std::string cmd = "'" KASHI_BINARY "' --headless --server http://127.0.0.1:1 --frames 530 --input '" +
                          (dir / "input.txt").string() + "' --data-dir '" + (dir / "data").string() +
                          "' --screenshot '" + shot.string() + "' 2>/dev/null >/dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto page = platform::ReadPng(shot.string());
  ASSERT_TRUE(page);
  const uint32_t tab = page->pixels[1800 * page->width + 538] & 0xFFFFFF;
  EXPECT_GT((tab >> 8) & 0xff, ((tab >> 16) & 0xff) + 40) << "the highlight under the Setting tab";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace home_test
