// Gift codes on the real main menu against the devserver: the Setting page's button, the popup, the
// server's read and use of the code, and the reward popup that pays it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/popups/animated_error.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "home/gift_code/gift_code_container.h"
#include "home/gift_code/gift_code_logic.h"
#include "home/gift_code/gift_code_popup.h"
#include "home/settings/setting_tab_info_updater.h"
#include "online/nakama/nakama_manager.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "tests/home/main_menu_fixture.h"
#include "tools/devserver/dev_server.h"

namespace home_test {
namespace {

using home::GiftCodeLogic;
using home::GiftCodePopup;

constexpr char kServerKey[] = "gift-code-test-key";
constexpr char kCollection[] = "GiftCode";
constexpr char kCode[] = "NOWRUZ-1405";
constexpr char kPaying[] = R"({"rewards":[{"Type":0,"value":500},{"Type":3,"value":2}]})";
constexpr char kDelete[] = "POST /v2/rpc/delete_gift_code";

class GiftCodeTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    devserver::DevServerConfig config;
    config.serverKey = kServerKey;
    server = std::make_unique<devserver::DevServer>(config);
    const int port = server->Start(0);
    std::ofstream(_assets / "config" / "NakamaConfig.json")
        << R"({"serverKey":")" << kServerKey << R"(","host":"127.0.0.1","port":)" << port << "}";
    h.world().assets().UnloadUnusedAssets();
    Data().SetPlayerUniqueId("gift-code-device-0001");
    OpenMenu();
    Manager()->SetMenuPage(MenuType::Setting, 0);
    h.RunFor(0.5);
    page = FindInScene<home::SettingTabInfoUpdater>();
    ASSERT_NE(page, nullptr);
    coins = Data().PlayerCoin();
    magnets = Data().PlayerMagnetPowerup();
    // What the main menu asked the server for on its own is answered before the counts start.
    nettest::RunUntil(
        h, [] { return false; }, 1.0);
    server->ClearRequests();
  }
  void TearDown() override {
    server->Stop();
    MainMenuTest::TearDown();
  }

  GiftCodeLogic& Logic() { return *MainMenuContainer::GiftCodeContainer()->GiftCodeLogic; }
  // The page's button, and the queue's showing of the popup with its enter animation.
  GiftCodePopup* OpenPopup() {
    engine::testkit::Tap(h, *page->giftCodeButton);
    EXPECT_TRUE(StepUntil([this] { return Active<GiftCodePopup>() != nullptr; }));
    h.RunFor(1.0);
    return Active<GiftCodePopup>();
  }
  void Submit(GiftCodePopup* popup, const std::string& code) {
    popup->inputField->SetText(code);
    engine::testkit::Tap(h, *popup->submitButton);
    h.Step();
  }
  // Until the redemption has its answer.
  void Settle() {
    EXPECT_TRUE(StepUntil([this] { return !Logic().IsRedeeming(); }));
    h.Frames(3);
  }
  // The texts of the error lines under the popup's error parent.
  std::vector<std::string> ErrorLines(GiftCodePopup* popup) {
    std::vector<foundation::AnimatedError*> lines;
    popup->errorParent->gameObject().GetComponentsInChildren<foundation::AnimatedError>(lines, false);
    std::vector<std::string> texts;
    for (auto* line : lines) texts.push_back(line->errorText->text);
    return texts;
  }
  int Requests(const std::string& method, const std::string& path) {
    int count = 0;
    for (const auto& r : server->Requests()) count += r.method == method && r.path == path;
    return count;
  }
  int Reads() { return Requests("POST", "/v2/storage"); }
  int Deletes() { return Requests("POST", "/v2/rpc/delete_gift_code"); }
  bool OnServer(const std::string& code) {
    auto gateway = MainContainer::NakamaManager();
    return !nettest::Await(h, gateway->StorageManager->LoadStorageData(kCollection, code, "")).empty();
  }
  bool Paid() { return Data().PlayerCoin() != coins || Data().PlayerMagnetPowerup() != magnets; }

  std::unique_ptr<devserver::DevServer> server;
  home::SettingTabInfoUpdater* page = nullptr;
  int coins = 0, magnets = 0;
};

TEST_F(GiftCodeTest, AnEmptyInputAsksForACodeAndSpacesAreLookedUp) {
  GiftCodePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  Submit(popup, "");
  EXPECT_EQ(ErrorLines(popup), std::vector<std::string>{GiftCodePopup::kEnterCode});
  EXPECT_EQ(Reads(), 0);
  h.RunFor(4);  // the line fades and goes
  ASSERT_TRUE(ErrorLines(popup).empty());

  Submit(popup, "   ");
  Settle();
  EXPECT_EQ(Reads(), 1) << "spaces are a code like any other";
  EXPECT_EQ(ErrorLines(popup), std::vector<std::string>{GiftCodeLogic::kWrongCode});
  EXPECT_FALSE(Paid());
}

TEST_F(GiftCodeTest, AValidCodePaysOnceAndASecondAttemptIsAWrongCode) {
  server->WriteSystemObject(kCollection, kCode, kPaying, 2, 1);
  GiftCodePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  popup->inputField->SetText(kCode);
  // A double tap: the second finds the button off while the first redemption runs.
  engine::testkit::Tap(h, *popup->submitButton);
  h.Step();
  engine::testkit::Tap(h, *popup->submitButton);
  h.Step();
  Settle();
  EXPECT_EQ(Reads(), 1);
  EXPECT_EQ(Deletes(), 1);
  EXPECT_EQ(Data().PlayerCoin(), coins + 500);
  EXPECT_EQ(Data().PlayerMagnetPowerup(), magnets + 2);
  EXPECT_FALSE(OnServer(kCode));
  ASSERT_TRUE(StepUntil([this] { return Active<foundation::ClaimRewardPopup>() != nullptr; }))
      << "the gift-code popup closes itself for the reward popup";
  Active<foundation::ClaimRewardPopup>()->Close();
  h.RunFor(1.0);

  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  Submit(popup, kCode);
  Settle();
  EXPECT_EQ(ErrorLines(popup), std::vector<std::string>{GiftCodeLogic::kWrongCode});
  EXPECT_EQ(Data().PlayerCoin(), coins + 500);
  EXPECT_EQ(Deletes(), 1) << "a code that is gone is not asked to be used up";
}

// The stored list is checked before the code is used up or anything paid.
TEST_F(GiftCodeTest, ACodeWithoutGrantableRewardsPaysNothingAndStaysOnTheServer) {
  const char* values[] = {
      R"({"rewards":[]})",
      R"({})",
      R"({"rewards":[{"Type":0,"value":300},{"Type":42,"value":5}]})",
      R"({"rewards":[{"Type":0,"value":-500}]})",
      R"({"rewards":[{"Type":6,"duration":{"days":30000,"hours":0,"minutes":0,"seconds":0}}]})",
  };
  GiftCodePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  int n = 0;
  for (const char* value : values) {
    SCOPED_TRACE(value);
    const std::string code = "EMPTY-" + std::to_string(++n);
    server->WriteSystemObject(kCollection, code, value, 2, 1);
    Submit(popup, code);
    Settle();
    EXPECT_EQ(ErrorLines(popup), std::vector<std::string>{GiftCodeLogic::kNoGift});
    EXPECT_FALSE(Paid());
    EXPECT_TRUE(OnServer(code));
    h.RunFor(4);
  }
  EXPECT_EQ(Deletes(), 0);
}

TEST_F(GiftCodeTest, ASecondSubmitWhileTheErrorLineFadesShowsNoNewLine) {
  GiftCodePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  Submit(popup, "WRONG-1");
  Settle();
  ASSERT_EQ(ErrorLines(popup).size(), 1u);
  h.RunFor(1.0);
  Submit(popup, "");
  Submit(popup, "WRONG-2");
  Settle();
  EXPECT_EQ(ErrorLines(popup), std::vector<std::string>{GiftCodeLogic::kWrongCode});
  EXPECT_EQ(Reads(), 2) << "the code is still looked up";
}

// Any answer of "delete_gift_code" but this call's 200 pays nothing. A refusal leaves the code valid for
// another try; an answer lost after the server used the code up cannot, and still pays nothing. Only the
// procedure's own "code gone" answer means a wrong code: an HTTP 404 is a failure to reach it.
TEST_F(GiftCodeTest, AFailingDeletePaysNothing) {
  struct Case {
    const char* name;
    devserver::RouteFault fault;
    bool codeStays;
  };
  const Case cases[] = {
      {"answer unreadable", {.route = kDelete, .corruption = devserver::Corruption::kPayload}, false},
      {"refused", {.route = kDelete, .status = 500}, true},
      {"unavailable", {.route = kDelete, .status = 503}, true},
      {"route not found", {.route = kDelete, .status = 404}, true},
  };
  GiftCodePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!OnServer(kCode)) server->WriteSystemObject(kCollection, kCode, kPaying, 2, 1);
    server->ClearFaults();
    server->AddFault(c.fault);
    Submit(popup, kCode);
    Settle();
    EXPECT_EQ(ErrorLines(popup), std::vector<std::string>{GiftCodeLogic::kConnectionError});
    EXPECT_FALSE(Paid());
    EXPECT_EQ(OnServer(kCode), c.codeStays);
    EXPECT_TRUE(popup->submitButton->interactable) << "the player may try again";
    h.RunFor(4);
  }
  server->ClearFaults();
  Submit(popup, kCode);
  Settle();
  EXPECT_EQ(Data().PlayerCoin(), coins + 500) << "the code that stayed pays on the next try";
  EXPECT_FALSE(OnServer(kCode));
}

// Two devices read one code; the server uses it up once, and only the call that used it up pays.
TEST_F(GiftCodeTest, OfTwoPlayersWhoReadOneCodeOneIsPaid) {
  server->WriteSystemObject(kCollection, kCode, kPaying, 2, 1);
  auto other = std::make_shared<online::NakamaManager>();
  other->SetDeviceIdForTests([] { return std::string("gift-code-device-0002"); });
  ASSERT_FALSE(nettest::Await(h, other->StorageManager->LoadStorageData(kCollection, kCode, "")).empty());
  server->ClearRequests();

  // This player's use of the code reaches the server first and is answered last.
  server->AddFault({.route = kDelete, .delay = std::chrono::milliseconds(2500), .count = 1});
  GiftCodePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  Submit(popup, kCode);
  ASSERT_TRUE(StepUntil([this] { return Reads() == 1; }));
  // Real time for this player's use of the code to reach the server and take the delay, so that the
  // other player's is not the one delayed.
  nettest::RunUntil(
      h, [] { return false; }, 0.5);
  online::DeleteGiftCodeInput input{kCode};
  const int otherStatus = nettest::Await(h, other->NakamaGiftCodeManager->DeleteGiftCode(input)).status;
  Settle();
  EXPECT_NE(Paid(), otherStatus == GiftCodeLogic::kDeletedStatus) << "exactly one of the two is paid";
  // The popup closes itself for the reward popup when this player is paid.
  ASSERT_FALSE(Paid()) << "the other player's use of the code was answered first";
  EXPECT_EQ(ErrorLines(popup), std::vector<std::string>{GiftCodeLogic::kWrongCode})
      << "a code already used up is wrong, not worth a retry";
}

// A second tap on the page's button before the first popup covers it, in the same frame (a slow one) or
// the next, queues no second popup behind it.
TEST_F(GiftCodeTest, ADoubleTapOnTheButtonOpensOnePopup) {
  for (int framesBetween : {0, 1}) {
    SCOPED_TRACE(framesBetween);
    engine::testkit::Tap(h, *page->giftCodeButton);
    h.Frames(framesBetween);
    engine::testkit::Tap(h, *page->giftCodeButton);
    ASSERT_TRUE(StepUntil([this] { return Active<GiftCodePopup>() != nullptr; }));
    h.RunFor(1.0);
    EXPECT_EQ(MainContainer::PopupManager()->GetPopUpManagerQueueCount(), 0);
    engine::testkit::Tap(h, *Active<GiftCodePopup>()->closeButton);
    h.RunFor(1.5);
    EXPECT_EQ(ActivePopup(), nullptr) << "no second popup follows the first";
  }
  EXPECT_NE(OpenPopup(), nullptr) << "the button opens the popup again once it has gone";
}

// The popup's close during the redemption does not lose a payment, and a submit during its closing
// animation starts none.
TEST_F(GiftCodeTest, ClosingThePopupNeverSplitsAPaymentFromItsCode) {
  server->WriteSystemObject(kCollection, kCode, kPaying, 2, 1);
  server->AddFault({.route = kDelete, .delay = std::chrono::milliseconds(500), .count = 1});
  GiftCodePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  Submit(popup, kCode);
  engine::testkit::Tap(h, *popup->closeButton);
  Settle();
  EXPECT_EQ(Data().PlayerCoin(), coins + 500);
  EXPECT_FALSE(OnServer(kCode));
  ASSERT_TRUE(StepUntil([this] { return Active<foundation::ClaimRewardPopup>() != nullptr; }));
  Active<foundation::ClaimRewardPopup>()->Close();
  h.RunFor(1.0);

  server->WriteSystemObject(kCollection, "SECOND", kPaying, 2, 1);
  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  popup->inputField->SetText("SECOND");
  engine::testkit::Tap(h, *popup->closeButton);
  h.Step();
  engine::testkit::Tap(h, *popup->submitButton);
  h.RunFor(1.0);
  EXPECT_TRUE(OnServer("SECOND"));
  EXPECT_EQ(Data().PlayerCoin(), coins + 500);
}

}  // namespace
}  // namespace home_test
