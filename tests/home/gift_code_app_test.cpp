// The game binary against a devserver holding a gift code that the authoring program wrote: from a fresh
// data folder the player opens the Setting tab, types the code into the gift-code popup, is paid, and
// the same code typed again is a wrong code. The taps are worked out on the same main menu here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/composition/main_menu_container.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "home/gift_code/gift_code_popup.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/settings/setting_tab_info_updater.h"
#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"
#include "platform/engine/ui/input_field.h"
#include "platform/render/png_io.h"
#include "tests/levelend/binary_run_fixture.h"
#include "tools/devserver/dev_server.h"

namespace {

namespace fs = std::filesystem;
using levelend_test::InputScript;
using levelend_test::Point;

constexpr char kServerKey[] = "gift-code-app-test-key";
constexpr char kAdminKey[] = "gift-code-app-test-admin";
constexpr char kCode[] = "YALDA-GIFT-1405";
// The Home page's Setting shortcut, once the menu is up.
constexpr Point kSettingShortcut{160, 1397};
constexpr int kMenuUpFrame = 450;

class GiftCodeAppTest : public levelend_test::BinaryRunTest {
 protected:
  void SetUp() override {
    BinaryRunTest::SetUp();
    devserver::DevServerConfig config;
    config.serverKey = kServerKey;
    config.adminKey = kAdminKey;
    server = std::make_unique<devserver::DevServer>(config);
    port = server->Start(0);
  }
  void TearDown() override {
    server.reset();
    BinaryRunTest::TearDown();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
  // The authoring program as its user runs it.
  int Author(const std::string& args, const std::string& adminKey = kAdminKey) {
    const std::string cmd = "env KASHI_DEVSERVER_ADMIN_KEY=" + adminKey + " '" + KASHI_GIFT_CODE_BINARY +
                            "' " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Of any status when `status` is 0.
  int Requests(const std::string& path, int status = 0) {
    int count = 0;
    for (const auto& r : server->Requests()) count += r.path == path && (status == 0 || r.status == status);
    return count;
  }

  std::unique_ptr<devserver::DevServer> server;
  int port = 0;
};

TEST_F(GiftCodeAppTest, ACodeTypedOnTheSettingTabPaysOnceAndIsThenAWrongCode) {
  ASSERT_EQ(Author(std::string(kCode) + " ShufflePowerup=7 coin=500 --server " + Url()), 0);
  ASSERT_NE(Author(std::string("OTHER coin=5 --server ") + Url(), "not-the-key"), 0)
      << "no write without the admin key";

  // Where the binary's taps land: the same main menu, page and popups in the harness.
  h.world().scenes().LoadScene("MainMenu");
  h.Frames(3);
  foundation::MainMenuContainer::MainMenuManager()->SetMenuPage(home::MenuType::Setting, 0);
  h.RunFor(1.0);
  auto* page = FindInScene<home::SettingTabInfoUpdater>();
  ASSERT_NE(page, nullptr);
  const Point giftButton = ButtonPoint(page->giftCodeButton);
  page->OpenGiftCodePopup();
  Settle();
  auto* popup = Active<home::GiftCodePopup>();
  ASSERT_NE(popup, nullptr);
  const Point field = ScreenPoint(popup->inputField->gameObject());
  const Point submit = ButtonPoint(popup->submitButton);
  const engine::Rect errorRect = popup->errorParent->WorldRect();
  popup->Close();
  Settle();
  auto* claim = foundation::FoundationServices::PopupManager()->ShowPopup<foundation::ClaimRewardPopup>(
      foundation::ClaimRewardPopup::PopupKey);
  Settle();
  ASSERT_NE(claim, nullptr);
  const Point claimButton = ButtonPoint(claim->closeButtons.front());

  InputScript script(kMenuUpFrame);
  script.Tap({kSettingShortcut, 90});
  auto typeTheCode = [&] {
    script.Tap({giftButton, 80});  // the popup's entrance
    script.Tap({field, 10});
    script.Type(kCode, 10);
    script.Tap({submit, 0});
  };
  typeTheCode();
  script.Wait(300);  // the server's answers, then the reward popup's confetti and cells
  script.Tap({claimButton, 90});
  typeTheCode();
  const int shotFrame = script.frame() + 60;  // the error line is grown and not yet faded

  const fs::path shot = fs::path(KASHI_BINARY).parent_path() / "gift_code_wrong_code.png";
  ::setenv("KASHI_SERVER_KEY", kServerKey, 1);
  const int exit = Run(script.text(), shotFrame, shot.string(), "--server " + Url());
  ::unsetenv("KASHI_SERVER_KEY");
  ASSERT_EQ(exit, 0);

  engine::SqlitePrefs prefs((dir / "data" / "prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerShufflePowerup", 0), 7) << "paid once";
  EXPECT_EQ(Requests("/v2/rpc/delete_gift_code", 200), 1);
  EXPECT_EQ(Requests("/v2/rpc/delete_gift_code"), 1) << "the second attempt found no code to use up";
  auto picture = platform::ReadPng(shot.string());
  ASSERT_TRUE(picture);
  // The error line's red letters under the submit button: "کد اشتباه است" of the second attempt.
  int red = 0;
  for (int y = int(1920 - errorRect.y - errorRect.height); y < int(1920 - errorRect.y); ++y)
    for (int x = int(errorRect.x); x < int(errorRect.x + errorRect.width); ++x) {
      const uint32_t p = picture->pixels[y * picture->width + x];
      const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      red += r > 150 && g < 100 && b < 100;
    }
  EXPECT_GT(red, 200) << "the wrong-code line is on screen";
}

}  // namespace
