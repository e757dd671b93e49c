// The Setting page's information on the real main menu: the public id and its copy, the version, the
// support page, the account button and the referrals claimed against the devserver; and the game binary
// showing the page.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "foundation/player_data/public_id.h"
#include "foundation/prefs/pref_manager.h"
#include "home/settings/setting_tab_info_updater.h"
#include "online/phone_auth/phone_authenticate_button.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/text.h"
#include "platform/nakama/nakama_client.h"
#include "platform/render/png_io.h"
#include "platform/services/app_info/app_info.h"
#include "platform/services/url/url_opener.h"
#include "tests/home/home_app_fixture.h"
#include "tests/home/main_menu_fixture.h"
#include "tools/devserver/dev_server.h"

namespace home_test {
namespace {

using home::SettingTabInfoUpdater;

// Opens the main menu on its Setting page with a known version, player id and link opener. The
// values go in before OpenMenu, so the page finds them when it first fills its texts, and the
// lookup of info comes last because it needs the opened scene.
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
    // The shared opener points at urls, a member of this fixture, so it is detached before the
    // fixture is destroyed.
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
  // Searches for the first twenty characters of the unique id, so a copy that leaks only part of
  // it fails too.
  EXPECT_EQ(engine::Clipboard::GetText().find("0123456789abcdef0123"), std::string::npos);
  engine::testkit::Tap(h, *info->supportButton);
  h.Frames(2);
  ASSERT_EQ(urls.opened.size(), 1u);
  EXPECT_EQ(urls.opened[0], info->supportUrl);
}

// Counts listeners after repeated refreshes: if each UpdateUi added another one, the count would
// pass 1 and a single tap would run the action several times.
TEST_F(SettingPageTest, TwoRefreshesLeaveTheAccountButtonOneClickAction) {
  info->UpdateUi();
  info->UpdateUi();
  online::PhoneAuthenticateButton* account = info->phoneAuthenticateButton.Get();
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->button->onClick.GetListenerCount(), 1);
}

// The Setting page against the devserver, with friends of the player who enter the player's code.
class ReferrerClaimTest : public MainMenuTest {
 protected:
  static constexpr const char* kPlayer = "referrer-device-77e1c0";

  void SetUp() override {
    MainMenuTest::SetUp();
    _port = _server.Start(0);
    // The stream is a temporary that closes at the end of this statement, so the whole config,
    // with the port the server was given, is on disk before any menu is loaded.
    std::ofstream(_assets / "config" / "NakamaConfig.json")
        << R"({"serverKey":"defaultkey","host":"127.0.0.1","port":)" << _port << "}";
    h.world().assets().UnloadUnusedAssets();
    // The game and _client use the same device id, so the code fetched below belongs to the
    // account whose referrals the menu claims.
    Data().SetPlayerUniqueId(kPlayer);
    platform::nakama::ClientConfig config;
    config.port = _port;
    config.serverKey = "defaultkey";
    _client = std::make_unique<platform::nakama::NakamaClient>(config);
    auto player = Await(_client->AuthenticateDevice(kPlayer));
    // The payload is itself JSON text, so it is parsed here and the code is taken from its Result
    // field.
    _code = nlohmann::json::parse(Await(_client->Rpc(player, "get_my_referral_code", "")).payload)["Result"];
  }
  void TearDown() override {
    _server.Stop();
    MainMenuTest::TearDown();
  }
  template <class T>
  T Await(engine::Task<T> task) {
    return nettest::Await(h, std::move(task), 10);
  }
  void FriendsEnterTheCode(int count) {
    for (int i = 0; i < count; ++i) {
      // _friends keeps counting through a test, so every call brings new devices: a call for 2 and
      // then one for 3 use the numbers 1 to 2 and 3 to 5.
      auto friendSession = Await(_client->AuthenticateDevice("friend-device-" + std::to_string(++_friends)));
      Await(_client->Rpc(friendSession, "claim_reward_as_referred", R"({"Id":")" + _code + R"("})"));
    }
  }
  // A new main menu, until its page has asked the server and its dots have faded.
  SettingTabInfoUpdater* OpenMenuAndClaim() {
    // Without this, a line logged by an earlier menu would end the wait below before the new menu
    // has its answer.
    _log.Clear();
    h.world().scenes().LoadScene("MainMenu");
    // Either line ends the wait, so the tests of failed claims use this helper as well.
    const bool answered = StepUntil([this] {
      return _log.Contains("Unclaimed reward: ") || _log.Contains("Failed to cache data from server: ");
    });
    EXPECT_TRUE(answered);
    h.RunFor(0.2);
    return FindInScene<SettingTabInfoUpdater>();
  }
  // Reads the saved preference and not the page, so it also works once the page is destroyed.
  int Total() { return foundation::PrefManager::LoadInt("TotalReferralCount", 0); }
  float TabDot() { return Tab(MenuType::Setting)->notifCanvasGroup->alpha; }

  engine::LogCapture _log;
  devserver::DevServer _server{devserver::DevServerConfig{}};
  int _port = 0;
  std::unique_ptr<platform::nakama::NakamaClient> _client;
  std::string _code;
  int _friends = 0;
};

// The saved total goes 0, 2, 2 + 3 = 5 and stays 5 on the last menu, where nothing new is claimed
// and both dots are dark again.
TEST_F(ReferrerClaimTest, NewReferralsAddUpAcrossScenesAndLightBothDotsOnlyWhenThereAreAny) {
  SettingTabInfoUpdater* page = OpenMenuAndClaim();
  EXPECT_TRUE(_log.Contains("Unclaimed reward: 0"));
  EXPECT_EQ(Total(), 0);
  EXPECT_EQ(TabDot(), 0);
  EXPECT_EQ(page->referralNotification->alpha, 0);

  FriendsEnterTheCode(2);
  page = OpenMenuAndClaim();
  EXPECT_EQ(Total(), 2);
  EXPECT_EQ(TabDot(), 1);
  EXPECT_EQ(page->referralNotification->alpha, 1);

  FriendsEnterTheCode(3);
  OpenMenuAndClaim();
  EXPECT_EQ(Total(), 5);

  page = OpenMenuAndClaim();
  EXPECT_EQ(Total(), 5) << "each referral is counted once";
  EXPECT_EQ(TabDot(), 0);
  EXPECT_EQ(page->referralNotification->alpha, 0);
}

TEST_F(ReferrerClaimTest, AFailedClaimChangesNeitherTheTotalNorTheDots) {
  // Starting from 4 with one referral waiting tells the outcomes apart: a claim that went through
  // would give 5, and an overwritten total would not be 4.
  foundation::PrefManager::SaveInt("TotalReferralCount", 4);
  FriendsEnterTheCode(1);
  struct Case {
    const char* what;
    int status;
    devserver::Corruption corruption;
  };
  for (const Case& c : {Case{"a procedure error", 500, devserver::Corruption::kNone},
                        Case{"an unreadable answer", 0, devserver::Corruption::kPayload}}) {
    SCOPED_TRACE(c.what);
    devserver::RouteFault fault;
    fault.route = "/v2/rpc/claim_reward_as_referrer";
    fault.status = c.status;
    fault.corruption = c.corruption;
    // The fault covers one request, so each pass of the loop adds its own before opening the menu.
    fault.count = 1;
    _server.AddFault(fault);
    SettingTabInfoUpdater* page = OpenMenuAndClaim();
    EXPECT_TRUE(_log.Contains("Failed to cache data from server: "));
    EXPECT_EQ(Total(), 4);
    EXPECT_EQ(TabDot(), 0);
    EXPECT_EQ(page->referralNotification->alpha, 0);
  }
}

// The server counts the referrals as paid out when it answers, so an answer that finds the page gone
// (the player has gone on to a level) is still recorded.
TEST_F(ReferrerClaimTest, AnAnswerThatArrivesAfterThePageHasGoneIsStillCounted) {
  FriendsEnterTheCode(2);
  devserver::RouteFault slow;
  slow.route = "/v2/rpc/claim_reward_as_referrer";
  // The delay leaves time to destroy the page while its request is still under way; the frames
  // stepped before that let the page start and send it.
  slow.delay = std::chrono::milliseconds(1500);
  slow.count = 1;
  _server.AddFault(slow);
  h.world().scenes().LoadScene("MainMenu");
  h.Frames(3);
  SettingTabInfoUpdater* page = FindInScene<SettingTabInfoUpdater>();
  ASSERT_NE(page, nullptr);
  engine::Destroy(&page->gameObject());
  EXPECT_TRUE(StepUntil([this] { return _log.Contains("Unclaimed reward: 2"); }));
  EXPECT_EQ(Total(), 2);
}

// The game binary from a fresh data folder: the Home page's Setting shortcut leads to the page.
class SettingPageAppTest : public HomeAppTest {};

TEST_F(SettingPageAppTest, TheSettingShortcutOpensThePageInTheGame) {
  ASSERT_EQ(Run("450 tap 160 1397\n", 530, Shot("setting_page.png")), 0) << Log();
  auto page = platform::ReadPng(Shot("setting_page.png").string());
  ASSERT_TRUE(page);
  const uint32_t tab = Rgb(*page, 538, 1800);
  // Green is bits 8 to 15 and red bits 16 to 23. Green must be more than 40 above red: with red at
  // 100, 141 passes and 140 fails.
  EXPECT_GT((tab >> 8) & 0xff, ((tab >> 16) & 0xff) + 40) << "the highlight under the Setting tab";
}

}  // namespace
}  // namespace home_test
