// The referral programme on the real main menu against the devserver: the four procedures, the popup's
// milestones on the bar, their claims, the code entry with its one payment, the loading look when the
// server fails, the Yalda bonus, the shortcut and the Setting page's button, sharing and the clipboard.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/composition/layer_wiring.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "home/main_menu/menu_page_btn_view.h"
#include "home/referral/milestone_button.h"
#include "home/referral/referral_hud_button_handler.h"
#include "home/referral/referral_pop_up_manager.h"
#include "home/referral/referral_procedures.h"
#include "home/referral/share_button.h"
#include "home/widgets/base_menu_popup_button_handler.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/completion_source.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/nakama/nakama_client.h"
#include "platform/services/app_info/app_info.h"
#include "platform/services/share/share_sheet.h"
#include "tests/home/analytics_recorder.h"
#include "tests/home/main_menu_fixture.h"
#include "tools/devserver/dev_server.h"

namespace home_test {
namespace {

using home::MilestoneButton;
using home::ReferralPopUpManager;
using home::ReferralProcedures;

// The server, the config written for the game and the clients made in OtherPlayer all take this
// one key, so the three always agree.
constexpr const char* kServerKey = "defaultkey";

// A programme of milestones at `counts`, each paying 100 coins per referral it needs.
std::string ConfigWith(const std::vector<int>& counts, const std::string& periodic = "") {
  std::string milestones;
  // The comma is put before every entry but the first, so the list has none trailing. With counts
  // 1, 3 and 5 the milestones pay 100, 300 and 500 coins.
  for (int n : counts) {
    if (!milestones.empty()) milestones += ",";
    milestones += R"({"icon": "TournamentGiftBox-1", "requiredReferrals": )" + std::to_string(n) +
                  R"(, "rewards": [{"Type": 0, "value": )" + std::to_string(100 * n) + "}]}";
  }
  // "Conditions" has to stay the first empty list in this text: the periodic test finds the first
  // "[]" and writes its own conditions there. The 250 coins under "fixMilestones" are the fixed
  // reward that the code entry tests expect.
  return R"({"Conditions": [], "referralLogoKey": "ReferralLogo", "periodicCondition": )" +
         (periodic.empty() ? std::string("null") : periodic) +
         R"(, "fixMilestones": {"rewards": [{"Type": 0, "value": 250}]}, "milestones": [)" + milestones +
         "]}";
}

// Gives each test a devserver of its own, a main menu whose config points to it, and recorders for
// analytics and sharing. Tests prepare stored values and configs first and then call OpenMenu.
// Most go on through OpenPopup, which hands back the popup ready for use.
class ReferralTest : public MainMenuTest {
 protected:
  // The order matters: the base class comes first because the asset folder and the harness are
  // used below, and the server starts before the config is written because its port is only known
  // from the return value of Start(0).
  void SetUp() override {
    MainMenuTest::SetUp();
    devserver::DevServerConfig config;
    config.serverKey = kServerKey;
    server = std::make_unique<devserver::DevServer>(config);
    port = server->Start(0);
    std::ofstream(_assets / "config" / "NakamaConfig.json")
        << R"({"serverKey":")" << kServerKey << R"(","host":"127.0.0.1","port":)" << port << "}";
    WriteConfig(ConfigWith({1, 3, 5}));
    Data().SetPlayerUniqueId("referral-test-player-0001");
    InstallAnalyticsRecorders(&reports);
    platform::ShareSheet::SetShared(&shares);
  }
  // The share sheet is taken back because it points to a member of this fixture, and the clipboard
  // is emptied because its text is held outside the fixture and would reach the next test. The
  // server goes last, so it is still there while the base class takes the menu down.
  void TearDown() override {
    platform::ShareSheet::SetShared(nullptr);
    engine::Clipboard::SetText("");
    foundation::WireLowerLayers();
    MainMenuTest::TearDown();
    server.reset();
  }
  // Replaces the whole config. The temporary stream is destroyed at the end of its statement, so
  // the text is on disk before the assets are unloaded and a later load can read it. Call it
  // before OpenMenu.
  void WriteConfig(const std::string& json) {
    std::ofstream(_assets / "config" / "ReferralCodeConfig.json") << json;
    h.world().assets().UnloadUnusedAssets();
  }

  // Waits for the task on the harness and hands on its result. An exception from the task reaches
  // the caller, which the failure case of the procedures test depends on.
  template <class T>
  T Await(engine::Task<T> task) {
    return nettest::Await(h, std::move(task));
  }
  // Another player on the server: their code, after entering `code` when one is given.
  std::string OtherPlayer(const std::string& deviceId, const std::string& code = "") {
    // This client has its own session, apart from the one the game uses, so the calls below act
    // for the friend and not for the player under test.
    platform::nakama::ClientConfig config;
    config.port = port;
    config.serverKey = kServerKey;
    auto client = std::make_shared<platform::nakama::NakamaClient>(config);
    auto session = Await(client->AuthenticateDevice(deviceId));
    // The answer to this claim is not looked at. A test sees its effect on the other side, as one
    // more unclaimed referral for the owner of `code`.
    if (!code.empty()) Await(client->Rpc(session, "claim_reward_as_referred", R"({"Id":")" + code + R"("})"));
    auto own = Await(client->Rpc(session, "get_my_referral_code", ""));
    // The payload is JSON with the code under "Result". If no string is there, the conversion
    // throws and the test fails here instead of going on with an empty code.
    return nlohmann::json::parse(own.payload)["Result"].get<std::string>();
  }
  // The popup opened as the shortcut opens it, on screen once the reward popups before it are closed,
  // and its start-up run (or, with `setsUp` false, its first procedure answered).
  ReferralPopUpManager* OpenPopup(bool setsUp = true) {
    // Counted before the popup opens, so that requests left from earlier openings in the same test
    // do not end the wait below.
    const int asked = Requests("claim_reward_as_referrer");
    ReferralPopUpManager* popup = ReferralPopUpManager::Open();
    EXPECT_NE(popup, nullptr);
    if (!popup) return nullptr;
    // The reference turns empty once the popup is destroyed. The waits below can therefore look at
    // it in every frame, and the caller gets null rather than a dangling pointer if the popup is
    // gone.
    engine::Ref<ReferralPopUpManager> ref(popup);
    // Reward popups can be queued one behind another, so the active one is looked up again on each
    // pass and given a second to leave the screen.
    while (auto* reward = Active<foundation::ClaimRewardPopup>()) {
      reward->Close();
      h.RunFor(1);
    }
    // A popup that is destroyed ends the wait too. Without that check the condition would read a
    // dead object. When the start-up is meant to fail, isSetUp never turns true, so the other
    // branch waits for the request to reach the server and the second below leaves time for its
    // answer.
    if (setsUp)
      EXPECT_TRUE(StepUntil([&] { return !ref || ref->isSetUp(); }));
    else
      StepUntil([&] { return Requests("claim_reward_as_referrer") > asked; });
    h.RunFor(1);
    EXPECT_EQ(ActivePopup(), ref ? &ref->gameObject() : nullptr);
    return ref.Get();
  }
  // The tap is followed by one frame, so its effect can be checked at once while longer work, such
  // as a claim or an exit animation, is still running.
  void TapAndStep(const engine::Component& target) {
    engine::testkit::Tap(h, target);
    h.Step();
  }
  // Counts what the server has received since the test began, from every client. A friend made
  // with a code adds to "claim_reward_as_referred" too, so the tests that count that procedure
  // create their friends without one.
  int Requests(const std::string& procedure) const {
    int n = 0;
    for (const auto& r : server->Requests()) n += r.path == "/v2/rpc/" + procedure;
    return n;
  }
  // Highlighted means the milestone can be claimed now. Interactable is wider: a milestone that is
  // still out of reach can be tapped as well, but only opens its preview.
  static bool Highlighted(const MilestoneButton& b) { return b.effects->activeSelf(); }
  static bool Ticked(const MilestoneButton& b) { return b.milestoneTickImage->activeSelf(); }
  static bool Interactable(const MilestoneButton& b) { return b.milestoneButton->interactable; }
  // Matches the whole report text, so an event with the "yld_" prefix is not counted as the plain
  // one.
  int Count(const std::string& report) const {
    return static_cast<int>(std::count(reports.begin(), reports.end(), report));
  }

  std::unique_ptr<devserver::DevServer> server;
  int port = 0;
  // The recorders installed in SetUp write here through a pointer, so the list has to live as long
  // as the fixture.
  std::vector<std::string> reports;
  platform::FakeShareSheet shares;
};

TEST_F(ReferralTest, TheProceduresAnswerForTheSessionsPlayerAndFailToTheirCaller) {
  OpenMenu();
  const std::string code = Await(ReferralProcedures::GetReferralId());
  EXPECT_FALSE(code.empty());
  EXPECT_EQ(Await(ReferralProcedures::GetReferralId()), code);
  EXPECT_EQ(Await(ReferralProcedures::GetUnclaimedReferrerReward()), 0);
  OtherPlayer("referral-friend-0001", code);
  OtherPlayer("referral-friend-0002", code);
  // Each referral is counted by one answer only.
  EXPECT_EQ(Await(ReferralProcedures::GetUnclaimedReferrerReward()), 2);
  EXPECT_EQ(Await(ReferralProcedures::GetUnclaimedReferrerReward()), 0);

  EXPECT_FALSE(Await(ReferralProcedures::HasClaimedReferredReward()));
  // The refused codes come before the good one. This shows that a refusal does not use up the
  // player's single claim, since the friend's code is still accepted afterwards.
  EXPECT_FALSE(Await(ReferralProcedures::ClaimReferredReward(code))) << "the player's own code";
  EXPECT_FALSE(Await(ReferralProcedures::ClaimReferredReward("NOSUCHCODE")));
  const std::string friends = OtherPlayer("referral-friend-0003");
  EXPECT_TRUE(Await(ReferralProcedures::ClaimReferredReward(friends)));
  EXPECT_FALSE(Await(ReferralProcedures::ClaimReferredReward(friends))) << "only once";
  EXPECT_TRUE(Await(ReferralProcedures::HasClaimedReferredReward()));

  // A server error has to arrive as an exception. Returned as false, it would look the same as
  // "not claimed yet".
  server->AddFault({"POST /v2/rpc/has_claimed_referred", {}, 500});
  EXPECT_THROW(Await(ReferralProcedures::HasClaimedReferredReward()), std::exception);
}

TEST_F(ReferralTest, WithFourReferralsTheFirstTwoMilestonesAreClaimableAndAHigherClaimMarksTheLower) {
  // The stored total is the count the popup works from, and the server has no new referral to add
  // to it. With milestones at 1, 3 and 5, a total of 4 reaches the first two and leaves the third
  // one short.
  h.world().prefs().SetInt(ReferralProcedures::TotalReferralCountKey, 4);
  OpenMenu();
  ReferralPopUpManager* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->milestoneButtons().size(), 3u);
  std::vector<MilestoneButton*> b;
  for (const auto& ref : popup->milestoneButtons()) b.push_back(ref.Get());
  EXPECT_TRUE(Highlighted(*b[0]) && Highlighted(*b[1]));
  EXPECT_FALSE(Highlighted(*b[2]));
  for (MilestoneButton* m : b) EXPECT_TRUE(Interactable(*m) && !Ticked(*m));
  EXPECT_FLOAT_EQ(popup->progressBar->value(), 4);
  EXPECT_FLOAT_EQ(popup->progressBar->maxValue, 5);

  const int coins = Data().PlayerCoin();
  // The third only opens its preview.
  TapAndStep(*b[2]->milestoneButton);
  h.RunFor(0.5);
  EXPECT_EQ(Active<foundation::ClaimRewardPopup>(), nullptr);
  EXPECT_TRUE(b[2]->popUpReferralRewardParent->activeSelf());
  EXPECT_FALSE(b[0]->popUpReferralCountParent->activeSelf()) << "the counts make way for the preview";
  EXPECT_FALSE(h.world().prefs().HasKey(ReferralProcedures::LastClaimedMilestoneKey));

  // The claim destroys the popup and its buttons, so from here only this reference may be asked
  // about it. The pointers in `b` are dead after the wait and are collected again from the next
  // popup.
  engine::Ref<ReferralPopUpManager> ref(popup);
  TapAndStep(*b[1]->milestoneButton);
  // A second tap, and a tap on the first, while the claim runs.
  TapAndStep(*b[1]->milestoneButton);
  TapAndStep(*b[0]->milestoneButton);
  // What is stored is the number of referrals the milestone needs, 3, and not its index. It is
  // already there within the frames of the taps, before the rewards have finished.
  EXPECT_EQ(h.world().prefs().GetInt(ReferralProcedures::LastClaimedMilestoneKey, 0), 3);
  h.RunFor(4);
  EXPECT_FALSE(ref) << "the claim closes the popup";
  // Only the second milestone pays, 100 × 3 = 300. A claim of the first one as well would make it
  // 400.
  EXPECT_EQ(Data().PlayerCoin(), coins + 300);

  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  b.clear();
  for (const auto& r : popup->milestoneButtons()) b.push_back(r.Get());
  // The marks follow from the stored 3: milestones 1 and 3 do not exceed it and are ticked, while
  // 5 does and stays open. A total of 4 still does not light it up.
  EXPECT_TRUE(Ticked(*b[0]) && !Interactable(*b[0]) && !Highlighted(*b[0]));
  EXPECT_TRUE(Ticked(*b[1]) && !Interactable(*b[1]));
  EXPECT_TRUE(!Ticked(*b[2]) && Interactable(*b[2]));
  EXPECT_EQ(Data().PlayerCoin(), coins + 300) << "the first milestone paid nothing";
}

// Taps that reach the popup while it closes claim nothing and send nothing.
TEST_F(ReferralTest, AMilestoneOrARegistrationTappedWhileThePopupClosesDoesNothing) {
  const std::string friends = OtherPlayer("referral-friend-0007");
  // One referral makes the first milestone claimable, and a valid code is typed in below. Closing
  // is then the only reason left for the taps to do nothing.
  h.world().prefs().SetInt(ReferralProcedures::TotalReferralCountKey, 1);
  OpenMenu();
  ReferralPopUpManager* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  engine::Ref<ReferralPopUpManager> ref(popup);
  const int coins = Data().PlayerCoin();
  popup->referralInput->SetText(friends);
  TapAndStep(*popup->closeButtons.front());
  // The check also guards the lines below, which still use the popup's buttons and would touch
  // destroyed objects if it had already gone.
  ASSERT_TRUE(ref && ref->IsClosing()) << "still on screen, in its exit animation";
  // As a tap taken in the frame of the close would reach them, and as a later one does.
  popup->milestoneButtons().front()->milestoneButton->onClick.Invoke();
  popup->registerWithInvitation->onClick.Invoke();
  TapAndStep(*popup->milestoneButtons().front()->milestoneButton);
  TapAndStep(*popup->registerWithInvitation);
  h.RunFor(2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Active<foundation::ClaimRewardPopup>(), nullptr);
  EXPECT_FALSE(h.world().prefs().HasKey(ReferralProcedures::LastClaimedMilestoneKey));
  EXPECT_EQ(Requests("claim_reward_as_referred"), 0);
  EXPECT_EQ(Data().PlayerCoin(), coins);
}

// The server hands out each new referral, and takes a friend's code, once: a popup closed before the
// answer arrives must still count the referrals and pay for the code.
TEST_F(ReferralTest, ClosingThePopupWhileTheReferrerClaimIsAnsweredStillCountsTheReferrals) {
  OpenMenu();
  h.RunFor(1);
  const std::string own = Await(ReferralProcedures::GetReferralId());
  OtherPlayer("referral-friend-0009", own);
  OtherPlayer("referral-friend-0010", own);
  // The fault only delays the answer, and only once: the referrals are still handed out, and the
  // second opening further down is answered without the wait.
  server->AddFault(
      {.route = "/v2/rpc/claim_reward_as_referrer", .delay = std::chrono::milliseconds(1000), .count = 1});
  const int asked = Requests("claim_reward_as_referrer");
  ReferralPopUpManager* popup = ReferralPopUpManager::Open();
  ASSERT_NE(popup, nullptr);
  engine::Ref<ReferralPopUpManager> ref(popup);
  h.RunFor(0.5);
  ASSERT_TRUE(popup->loadingPanel->activeSelf()) << "the answer is still on its way";
  TapAndStep(*popup->closeButtons.front());
  ASSERT_TRUE(StepUntil([&] { return !ref; }));
  ASSERT_TRUE(StepUntil([&] { return Requests("claim_reward_as_referrer") > asked; }));
  // Its answer is then handled on a later frame, however loaded the machine.
  EXPECT_TRUE(StepUntil([] { return ReferralProcedures::TotalReferralCount() == 2; }))
      << ReferralProcedures::TotalReferralCount();

  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // The server has no new referral left for this opening, so the 2 on the bar can only come from
  // the total stored after the first popup was gone.
  EXPECT_FLOAT_EQ(popup->progressBar->value(), 2);
  EXPECT_TRUE(Highlighted(*popup->milestoneButtons().front()));
}

TEST_F(ReferralTest, ClosingThePopupWhileAFriendsCodeIsRegisteredStillPaysIt) {
  const std::string friends = OtherPlayer("referral-friend-0011");
  OpenMenu();
  ReferralPopUpManager* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  engine::Ref<ReferralPopUpManager> ref(popup);
  const int coins = Data().PlayerCoin();
  // Added only now, so that the popup's start-up is over and the delay falls on the registration
  // alone.
  server->AddFault(
      {.route = "/v2/rpc/claim_reward_as_referred", .delay = std::chrono::milliseconds(1000), .count = 1});
  popup->referralInput->SetText(friends);
  TapAndStep(*popup->registerWithInvitation);
  // Makes sure the registration is running before the popup is closed. Otherwise the test would
  // pass through the case where nothing was sent.
  ASSERT_TRUE(popup->isRegistering());
  TapAndStep(*popup->closeButtons.front());
  ASSERT_TRUE(StepUntil([&] { return !ref; }));
  // The reward popup has to come although the popup that asked for it no longer exists.
  ASSERT_TRUE(StepUntil([&] { return Active<foundation::ClaimRewardPopup>() != nullptr; }));
  EXPECT_EQ(Data().PlayerCoin(), coins + 250);
  EXPECT_EQ(Count("GA event _invite_success"), 1);
  Active<foundation::ClaimRewardPopup>()->Close();
  h.RunFor(1);

  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->uIReferredPart->activeSelf());
  EXPECT_EQ(Data().PlayerCoin(), coins + 250);
}

// Where the buttons stand on a bar 720 wide, and how far it fills.
TEST_F(ReferralTest, MilestonesSpreadAlongTheBarWithGrowingIconsAndATotalAboveTheLastFillsIt) {
  OpenMenu();
  ReferralPopUpManager* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  const float w = popup->progressBar->transform().rect().width;
  ASSERT_FLOAT_EQ(w, 720);
  struct Case {
    std::vector<int> counts;
    std::vector<float> xs;
    std::vector<float> widths;
  };
  // Positions are measured from the middle of the bar. Four milestones on 720 stand a quarter
  // apart, at -180, 0, 180 and 360, so the last is at the right end, while a single one stands in
  // the middle. Each icon is 1.04 times as wide as the one before: 80, 83.2, 86.528, 89.989.
  const Case cases[] = {
      {{2}, {0}, {80}},
      {{1, 2, 3, 4}, {-w / 4, 0, w / 4, w / 2}, {80, 83.2f, 86.528f, 89.989f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts.size());
    auto config = std::make_shared<home::ReferralCodeConfig>();
    for (int n : c.counts) config->milestones.push_back({"", n, {}});
    // The config is set on the open popup and the buttons are made again, so one opening serves
    // all cases.
    popup->milestones = config;
    popup->GenerateMilestoneButtons(0);
    h.Frames(2);
    // The count also shows that the buttons of the case before were replaced and not added to.
    ASSERT_EQ(popup->milestoneButtons().size(), c.counts.size());
    for (size_t i = 0; i < c.counts.size(); ++i) {
      MilestoneButton* b = popup->milestoneButtons()[i].Get();
      EXPECT_NEAR(b->transform().anchoredPosition.x, c.xs[i], 0.01f);
      EXPECT_NEAR(b->iconImage->transform().sizeDelta.x, c.widths[i], 0.01f);
    }
  }
  // The bar still has the last case's milestones, whose highest is 4. A total of 9 is cut off at a
  // full bar, and 2 of 4 fills half.
  popup->UpdateProgressBar(9);
  EXPECT_FLOAT_EQ(popup->progressBar->normalizedValue(), 1);
  popup->UpdateProgressBar(2);
  EXPECT_FLOAT_EQ(popup->progressBar->normalizedValue(), 0.5f);
}

TEST_F(ReferralTest, AFailedReferrerClaimLeavesTheLoadingLookThatOnlyCloses) {
  OpenMenu();
  engine::LogCapture log;
  // This fault has no count, unlike the delays above. It is set before the popup opens because the
  // claim is the first procedure of the start-up, and nothing after it may run.
  server->AddFault({"POST /v2/rpc/claim_reward_as_referrer", {}, 500});
  ReferralPopUpManager* popup = OpenPopup(false);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->isSetUp());
  EXPECT_TRUE(popup->loadingPanel->activeSelf());
  EXPECT_TRUE(popup->miniSpinLoading->activeSelf());
  EXPECT_FALSE(popup->nonloadingPanel->activeSelf());
  EXPECT_FALSE(popup->retryButton->activeSelf());
  EXPECT_EQ(popup->loadingText->text, "در حال بارگذاری...");
  EXPECT_TRUE(popup->milestoneButtons().empty());
  // Without an answer no total is written, not even a zero.
  EXPECT_FALSE(h.world().prefs().HasKey(ReferralProcedures::TotalReferralCountKey));
  EXPECT_TRUE(log.Contains("❌ Referral: claim_reward_as_referrer failed"));
  engine::Ref<ReferralPopUpManager> ref(popup);
  TapAndStep(*popup->closeButtons.front());
  h.RunFor(1);
  EXPECT_FALSE(ref);
}

// The code entry pays once: one registration at a time, nothing sent for an empty code, and only a code
// this very call got accepted.
TEST_F(ReferralTest, EnteringAFriendsCodePaysTheFixedRewardOnceAndHidesTheEntry) {
  const std::string friends = OtherPlayer("referral-friend-0004");
  OpenMenu();
  ReferralPopUpManager* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->uIReferredPart->activeSelf());
  EXPECT_FALSE(popup->playerInvitedCompletionText->activeSelf());
  EXPECT_FALSE(popup->playerUniqueID->text.empty());

  TapAndStep(*popup->registerWithInvitation);
  h.RunFor(0.5);
  EXPECT_EQ(Requests("claim_reward_as_referred"), 0) << "an empty code is not sent";

  const int coins = Data().PlayerCoin();
  // The code has to be accepted in spite of the space on either side.
  popup->referralInput->SetText(" " + friends + " ");
  engine::Ref<ReferralPopUpManager> ref(popup);
  // The taps fall in three frames following each other, while the first registration is still
  // unanswered. Only that one may reach the server, which the request count below checks.
  for (int i = 0; i < 3; ++i) TapAndStep(*popup->registerWithInvitation);
  EXPECT_TRUE(popup->isRegistering());
  // An accepted code closes the popup by itself, so `popup` must not be used again until it is
  // opened anew.
  StepUntil([&] { return !ref; });
  h.RunFor(3);
  EXPECT_EQ(Requests("claim_reward_as_referred"), 1);
  EXPECT_EQ(Data().PlayerCoin(), coins + 250);
  EXPECT_EQ(Count("GA event _invite_success"), 1);
  EXPECT_EQ(Count("Firebase event _invite_success"), 1);

  // The next opening knows the code was entered.
  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->uIReferredPart->activeSelf());
  EXPECT_TRUE(popup->playerInvitedCompletionText->activeSelf());
  EXPECT_EQ(Data().PlayerCoin(), coins + 250);
}

TEST_F(ReferralTest, ACodeEnteredElsewhereMeanwhileIsNotPaidAgain) {
  const std::string first = OtherPlayer("referral-friend-0005");
  const std::string second = OtherPlayer("referral-friend-0006");
  OpenMenu();
  ReferralPopUpManager* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->uIReferredPart->activeSelf());
  // Entered, and paid, from another screen while this one stood open.
  ASSERT_TRUE(Await(ReferralProcedures::ClaimReferredReward(first)));
  // Read after the direct claim, which only speaks to the server. The open popup has not heard of
  // it and still shows the entry, so the tap below sends a second code that the server refuses.
  const int coins = Data().PlayerCoin();
  popup->referralInput->SetText(second);
  TapAndStep(*popup->registerWithInvitation);
  StepUntil([&] { return !popup->isRegistering(); });
  h.RunFor(1);
  EXPECT_EQ(Active<foundation::ClaimRewardPopup>(), nullptr);
  EXPECT_EQ(Data().PlayerCoin(), coins);
  EXPECT_EQ(Count("GA event _invite_success"), 0);
  // The refusal leaves the popup open but makes it show the code as already entered.
  EXPECT_FALSE(popup->uIReferredPart->activeSelf());
  EXPECT_TRUE(popup->playerInvitedCompletionText->activeSelf());
}

// While Yalda runs a claim also pays the event currency and writes the event record; the claim is kept
// before the record's write is waited for, so a game killed meanwhile cannot claim it again.
TEST_F(ReferralTest, WithYaldaRunningAClaimAddsTheReferralAmountAndPushesTheRecord) {
  h.world().prefs().SetInt(ReferralProcedures::TotalReferralCountKey, 1);
  h.world().prefs().SetInt(ReferralPopUpManager::YaldaStartedKey, 1);
  auto pushes = std::make_shared<int>(0);
  // Lets the test decide when the record's write ends, and so look at the state while the claim is
  // still waiting for it.
  auto release = std::make_shared<engine::CompletionSource<bool>>();
  // The first function gives the currency a claim adds, here 7, and the second writes the record.
  // The counter is captured as a shared pointer, so it stays valid for as long as the stored
  // function does.
  ReferralPopUpManager::SetYaldaLink({[] { return std::optional<int>(7); },
                                      [pushes, release]() -> engine::Task<> {
                                        ++*pushes;
                                        co_await release->Task();
                                      }});
  OpenMenu();
  Data().SetYaldaCurrency(10);
  ReferralPopUpManager* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  engine::Ref<ReferralPopUpManager> ref(popup);
  TapAndStep(*popup->milestoneButtons().front()->milestoneButton);
  h.RunFor(1);
  EXPECT_EQ(*pushes, 1);
  // The 10 set above plus 7. Like the stored milestone, it is in place before the write is
  // released.
  EXPECT_EQ(Data().YaldaCurrency(), 17);
  EXPECT_EQ(h.world().prefs().GetInt(ReferralProcedures::LastClaimedMilestoneKey, 0), 1);
  EXPECT_TRUE(ref) << "the popup waits for the record";
  release->SetResult(true);
  h.RunFor(2);
  EXPECT_FALSE(ref);

  // Without a Yalda model the currency is left alone and the claim still holds.
  h.world().prefs().SetInt(ReferralProcedures::TotalReferralCountKey, 3);
  // An empty amount means there is no model, and no write function is given either. The claim has
  // to finish without calling it.
  ReferralPopUpManager::SetYaldaLink({[] { return std::optional<int>(); }, nullptr});
  engine::LogCapture log;
  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  TapAndStep(*popup->milestoneButtons()[1]->milestoneButton);
  h.RunFor(3);
  EXPECT_EQ(Data().YaldaCurrency(), 17);
  EXPECT_EQ(h.world().prefs().GetInt(ReferralProcedures::LastClaimedMilestoneKey, 0), 3);
  EXPECT_TRUE(log.Contains("Yalda event is not among the running events"));

  // A friend's code entered while the event runs: the event's name on the analytics and its currency.
  ReferralPopUpManager::SetYaldaLink({[] { return std::optional<int>(7); },
                                      [pushes]() -> engine::Task<> {
                                        ++*pushes;
                                        co_return;
                                      }});
  const std::string friends = OtherPlayer("referral-friend-0008");
  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  popup->referralInput->SetText(friends);
  TapAndStep(*popup->registerWithInvitation);
  // One write came from the first claim and one comes from this code. The claim without a model
  // added none, and the currency goes from 17 to 24.
  StepUntil([&] { return *pushes == 2; });
  EXPECT_EQ(Data().YaldaCurrency(), 24);
  // The event's prefix "yld_" stands before the plain name "_invite_success", which gives the two
  // underscores.
  EXPECT_EQ(Count("GA event yld__invite_success"), 1);
  EXPECT_EQ(Count("Firebase event yld__invite_success"), 1);
}

TEST_F(ReferralTest, TheCodeCopiesAndPastesThroughTheClipboardAndTheShareButtonSharesTheStorePage) {
  platform::AppInfo::Set("1.0.0", "test.package");
  OpenMenu();
  ReferralPopUpManager* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  const std::string code = popup->playerUniqueID->text;
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(h.world().prefs().GetString(ReferralProcedures::PlayerReferralIdKey, ""), code);
  popup->CopyPlayerUniqueIdToClipboard();
  EXPECT_EQ(engine::Clipboard::GetText(), code);
  engine::Clipboard::SetText("");
  popup->referralInput->SetText("KEPT");
  popup->PasteFromClipboard();
  EXPECT_EQ(popup->referralInput->text(), "KEPT") << "an empty clipboard pastes nothing";
  engine::Clipboard::SetText("FRIEND42");
  popup->PasteFromClipboard();
  EXPECT_EQ(popup->referralInput->text(), "FRIEND42");

  auto* share = popup->gameObject().GetComponentInChildren<home::ShareButton>();
  ASSERT_NE(share, nullptr);
  TapAndStep(*share->button);
  ASSERT_EQ(shares.shares.size(), 1u);
  EXPECT_EQ(shares.shares[0].subject, "Check out my game!");
  EXPECT_EQ(shares.shares[0].text, "I scored 500 points in this awesome game!");
  EXPECT_EQ(shares.shares[0].link, "https://myket.ir/app/test.package");

  int notices = 0;
  // This sheet is used directly, beside the fake one that the button shares to. It puts the text
  // and the link on the clipboard, on two lines and without the subject, and then calls the
  // notice.
  platform::DesktopShareSheet desktop([&] { ++notices; });
  desktop.Share("subject", "text", "https://example.test/app");
  EXPECT_EQ(engine::Clipboard::GetText(), "text\nhttps://example.test/app");
  EXPECT_EQ(notices, 1);
  platform::AppInfo::Reset();
}

TEST_F(ReferralTest, TheHomeShortcutAndTheSettingButtonOpenThePopupAndTheButtonClearsTheDots) {
  OpenMenu();
  auto* shortcut = View()->gameObject().GetComponentInChildren<home::BaseMenuPopupButtonHandler>();
  ASSERT_NE(shortcut, nullptr);
  EXPECT_NE(shortcut->image->texture, nullptr);
  // Both in one frame, before the popup covers the shortcut.
  engine::testkit::Tap(h, *shortcut->button);
  engine::testkit::Tap(h, *shortcut->button);
  h.RunFor(0.5);
  auto* opened = Active<ReferralPopUpManager>();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->homeButton.Get(), &shortcut->gameObject());
  opened->Close();
  h.RunFor(1);
  EXPECT_EQ(Active<ReferralPopUpManager>(), nullptr) << "a second popup queued by the second tap";

  // The dot is lit first, so that finding it gone at the end shows that the tap on the row cleared
  // it. Both marks have to go: the one on the row and the one on the Setting tab.
  Manager()->SetNotifOnMenuButton(MenuType::Setting, true);
  Manager()->SetMenuPage(MenuType::Setting, 0);
  h.RunFor(0.5);
  auto* row = FindInScene<home::ReferralHudButtonHandler>();
  ASSERT_NE(row, nullptr);
  engine::testkit::Tap(h, *row->button);
  h.RunFor(0.5);
  EXPECT_NE(Active<ReferralPopUpManager>(), nullptr);
  EXPECT_FALSE(row->notification->activeSelf());
  EXPECT_FLOAT_EQ(Tab(MenuType::Setting)->notifCanvasGroup->alpha, 0);
}

// The shortcut stands while the conditions hold; the popup opens by itself on the periodic levels.
TEST_F(ReferralTest, ThePopupOpensByItselfOnlyWhenThePeriodicConditionHolds) {
  const std::string periodic =
      R"({"type": "Features.ConditionalAction.Script.Model.ConditionConfig.PeriodicLevelConditionConfig",
          "data": {"StartLevel": 14, "PeriodLevel": 35}})";
  struct Case {
    int playerScore;
    std::string conditions;
    bool shortcut;
    bool opens;
  };
  const std::string level5 =
      R"({"type": "Features.ConditionalAction.Script.Model.ConditionConfig.LevelConditionConfig",
          "data": {"beginLevel": 5}})";
  // The level is the score plus one. Score 13 is level 14, the start level, and score 34 is level
  // 35, the period itself and not 14 + 35 = 49. Score 14 is level 15 and opens nothing. With the
  // level 5 condition, score 0 is level 1 and loses the shortcut too.
  const Case cases[] = {{0, "", true, false},  {13, "", true, true},      {34, "", true, true},
                        {14, "", true, false}, {0, level5, false, false}, {13, level5, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerScore);
    std::string json = ConfigWith({1}, periodic);
    // The first "[]" in the text is the empty "Conditions" list, and 2 is its length.
    if (!c.conditions.empty()) json.replace(json.find("[]"), 2, "[" + c.conditions + "]");
    WriteConfig(json);
    h.world().prefs().SetInt("PlayerScore", c.playerScore);
    OpenMenu();
    h.RunFor(0.5);
    EXPECT_EQ(View()->gameObject().GetComponentInChildren<home::BaseMenuPopupButtonHandler>() != nullptr,
              c.shortcut);
    EXPECT_EQ(Active<ReferralPopUpManager>() != nullptr, c.opens);
    // Closed and given a second to leave, so that the next case does not find this popup and take
    // it for its own.
    if (auto* popup = Active<ReferralPopUpManager>()) popup->Close();
    h.RunFor(1);
  }
}

}  // namespace
}  // namespace home_test
