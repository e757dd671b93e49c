// The seasonal event's phone verification tab against the devserver, shown on a stand-in for the event
// popup's panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/composition/layer_wiring.h"
#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "content/live_ops/yalda_authenticate_template.h"
#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "foundation/clock/server_time_source.h"
#include "foundation/clock/time_manager.h"
#include "foundation/clock/time_tracking_controller.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/popups/animated_error.h"
#include "foundation/popups/yes_no_popup.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "live_ops/yalda/yalda_authenticate_popup.h"
#include "live_ops/yalda/yalda_event_container.h"
#include "live_ops/yalda/yalda_leaderboard_config.h"
#include "live_ops/yalda/yalda_leaderboard_controller.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/phone_auth/authenticate_pref_hadnler.h"
#include "online/phone_auth/authentication_logic.h"
#include "online/recovery/game_recovery_manager.h"
#include "platform/engine/prefs.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "platform/render/offscreen_renderer.h"
#include "tests/live_ops/live_ops_fixture.h"
#include "tests/online/cloud_fixture.h"
#include "tests/shared/commit_log.h"

namespace {

using foundation::MainContainer;
using foundation::PrefManager;
using live_ops::YaldaAuthenticatePopup;
using live_ops_test::RecordingAnalytics;
using online::AuthenticationLogic;

constexpr char kPhone[] = "09121234567";
constexpr char kVerified[] = "Yalda_Authenticated_Token";
constexpr char kOwnerDevice[] = "phone-owner-device-91c2";
constexpr engine::Vec2 kPanel{1000, 1700};  // the event popup's
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochSeconds = 62'135'596'800;  // from year one

class YaldaAuthenticateTest : public cloudtest::CloudTest {
 protected:
  void SetUp() override {
    content::RegisterPopupTemplates(_harness.world().assets());
    _harness.world().scenes().Register("YaldaAuthTest", 9, [](engine::Scene&) {});
    _harness.world().scenes().LoadScene("YaldaAuthTest");
    _harness.Step();
    foundation::MainMenuContainer::GameRecoveryManager() = std::make_shared<online::GameRecoveryManager>();
    auto wrapper = std::make_shared<online::AnalyticsWrapper>();
    _gameAnalytics = std::make_shared<RecordingAnalytics>();
    _firebase = std::make_shared<RecordingAnalytics>();
    wrapper->AnalyticsServices.push_back({typeid(online::GameAnalyticsService), _gameAnalytics});
    wrapper->AnalyticsServices.push_back({typeid(online::FireBaseAnalyticsService), _firebase});
    MainContainer::AnalyticsWrapper() = wrapper;
    live_ops::YaldaEventContainer::Reset();
    // What drives the game clocks, as the boot scene has it.
    engine::GameObject* clock = engine::GameObject::Create("Clock");
    clock->AddComponent<foundation::TimeTrackingController>();
    engine::DontDestroyOnLoad(clock);
  }
  void TearDown() override {
    foundation::WireLowerLayers();
    live_ops::YaldaEventContainer::Reset();
    cloudtest::CloudTest::TearDown();
  }

  // The server, the guest logged in as the start-up leaves it, and the tab shown on its panel.
  void Start(devserver::DevServerConfig config = {}) {
    StartServer(config);
    _guestUserId = UserId();
    engine::GameObject* host = engine::GameObject::Create("EventPopup");
    engine::GameObject* panel = content::PopupFrame(*host, kPanel);
    engine::GameObject* root = content::ui::Fill("AuthenticateTab", panel);
    _tab = content::BuildYaldaAuthenticateTab(root, kPanel);
    _tab->Setup([this] { ++_closes; }, [this] { ++_successes; });
    root->SetActive(true);
    _harness.Step();
  }
  YaldaAuthenticatePopup& Tab() { return *_tab.Get(); }
  // Types into the entry as the keyboard would, over what it held.
  void Type(const std::string& text) {
    engine::InputField* field = Tab().inputField.Get();
    field->SetText("");
    field->ActivateInputField();
    engine::testkit::Type(_harness, text);
    _harness.Step();
    ASSERT_EQ(field->text(), text);
  }
  void Submit() { Tab().submitButton.Get()->onClick.Invoke(); }
  std::string Caption() { return Tab().submitButtonTitle.Get()->text; }
  std::string Placeholder() { return Tab().inputField.Get()->placeholder.Get()->text; }
  // Game time, in steps far quicker than the wall clock: for the count-down, whose server clock runs on
  // the game's ticks once known.
  bool RunGameTimeUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      if (done()) return true;
      _harness.Step(0.1);
    }
    return done();
  }
  bool Settle() {
    RunUntil([] { return false; }, 0.2);
    return RunUntil([this] { return !Tab().requestInFlight(); });
  }
  std::vector<foundation::AnimatedError*> Lines() {
    std::vector<foundation::AnimatedError*> out;
    if (!_tab.Get()) return out;  // gone with a restart
    Tab().errorParent.Get()->gameObject().GetComponentsInChildren<foundation::AnimatedError>(out, true);
    return out;
  }
  std::string LastLine() {
    auto lines = Lines();
    return lines.empty() ? std::string() : lines.back()->errorText.Get()->text;
  }
  void ClearLines() {
    for (auto* line : Lines()) engine::Destroy(&line->gameObject());
    _harness.Step();
  }
  // Sends a code to what is typed and types the one the "SMS" brought.
  void SendCodeAndTypeIt(const std::string& typed, const std::string& number = kPhone) {
    Type(typed);
    Submit();
    ASSERT_TRUE(RunUntil([this] { return Caption() == "تایید"; })) << LastLine();
    auto code = _server->PendingOneTimeCode(number);
    ASSERT_TRUE(code);
    Type(*code);
  }
  // Another device takes the number, as the settings' account popup would.
  void RegisterNumberElsewhere() {
    auto other = std::make_shared<online::NakamaManager>();
    other->SetDeviceIdForTests([] { return std::string("elsewhere-device-77"); });
    auto sent = Await(other->NakamaAuthenticationManager->SendPhoneNumberVerification({"elsewhere", kPhone}));
    ASSERT_TRUE(sent.Result);
    auto linked = Await(other->NakamaAuthenticationManager->VarifyPhoneNumberToSetAccountData(
        {kPhone, *_server->PendingOneTimeCode(kPhone)}));
    ASSERT_TRUE(linked.Result);
  }
  // The copy of the account that linking the number moves this device onto.
  void SeedOwnerCopy(const std::string& text) {
    auto owner = std::make_shared<online::NakamaManager>();
    owner->SetDeviceIdForTests([] { return std::string(kOwnerDevice); });
    Await(owner->StorageManager->SavePlayerDataAsync(text));
  }
  std::optional<std::string> OwnerCopy() {
    auto owner = std::make_shared<online::NakamaManager>();
    owner->SetDeviceIdForTests([] { return std::string(kOwnerDevice); });
    return Await(owner->StorageManager->LoadAllPlayerDataAsync());
  }
  std::vector<foundation::YesNoPopup*> Questions() {
    std::vector<foundation::YesNoPopup*> out;
    for (const auto& root : engine::World::Current().scenes().GetActiveScene()->rootObjects())
      root->GetComponentsInChildren<foundation::YesNoPopup>(out, true);
    return out;
  }
  bool Verified() { return PrefManager::LoadBool(kVerified, false); }
  foundation::DataManager& Data() { return *MainContainer::DataManager(); }
  // With KASHI_SHOT_DIR set, the screen as the player sees it, for looking at by eye.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("KASHI_SHOT_DIR");
    if (!dir) return;
    platform::OffscreenRenderer renderer(540, 960);
    renderer.Render(_harness.world());
    renderer.WritePng(std::string(dir) + "/" + name + ".png");
  }

  engine::Ref<YaldaAuthenticatePopup> _tab;
  std::shared_ptr<RecordingAnalytics> _gameAnalytics;
  std::shared_ptr<RecordingAnalytics> _firebase;
  std::string _guestUserId;
  int _closes = 0;
  int _successes = 0;
};

TEST_F(YaldaAuthenticateTest, ANumberTypedInPersianDigitsIsVerifiedAndTheDeviceBecomesItsAccount) {
  Start();
  PrefManager::SaveInt("PlayerScore", 7);
  EXPECT_EQ(Caption(), "ارسال کد تایید");
  EXPECT_EQ(Placeholder(), "وارد کردن شماره");
  EXPECT_FALSE(Tab().givenPhoneNumberHolder.Get()->activeSelf());
  Shot("yalda-auth-number");

  // Groups as the player typed them: the server knows the number only in this order.
  ASSERT_NO_FATAL_FAILURE(SendCodeAndTypeIt("۰۹۱۲ ۱۲۳ ۴۵۶۷"));
  EXPECT_EQ(Placeholder(), "وارد کردن کد");
  EXPECT_EQ(Tab().givenPhoneNumber.Get()->text, kPhone);
  EXPECT_TRUE(Tab().timerHolder.Get()->activeSelf());
  EXPECT_TRUE(RunUntil([this] { return !Tab().timerText.Get()->text.empty(); }));
  EXPECT_FALSE(Tab().editPhoneNumberButton.Get()->interactable) << "locked while the wait runs";
  Shot("yalda-auth-code");
  // The code typed in Persian digits too.
  ASSERT_EQ(*_server->PendingOneTimeCode(kPhone), "12345");
  Type("۱۲۳۴۵");
  Submit();
  ASSERT_TRUE(Settle());

  ASSERT_EQ(_successes, 1) << LastLine();
  const std::string accountId = Data().PlayerUniqueId();
  EXPECT_NE(accountId, cloudtest::kUniqueId);
  EXPECT_EQ(Data().PlayerPhoneNumber(), kPhone);
  EXPECT_TRUE(Verified());
  EXPECT_EQ(_gameAnalytics->Count("yld_auth_successful"), 1);
  EXPECT_EQ(_firebase->Count("yld_auth_successful"), 1);
  EXPECT_NE(UserId(), _guestUserId);
  EXPECT_FALSE(_server->HasAccount(_guestUserId)) << "the guest account it replaced is retired";
  auto copy = ServerCopy();
  ASSERT_TRUE(copy) << "an account without a copy gets this device's progress";
  EXPECT_NE(copy->find(R"("PlayerScore","Value":{"Data":7})"), std::string::npos) << *copy;
  EXPECT_NE(copy->find(kVerified), std::string::npos) << "the copy knows the player is verified";
  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", 0), 7);
  for (const auto& line : _log.Lines()) {
    EXPECT_EQ(line.text.find(accountId), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kPhone), std::string::npos) << line.text;
  }

  // The next record is the account's, naming it by its public id.
  auto config = *_harness.world().assets().Load<live_ops::YaldaLeaderboardConfig>("YaldaLeaderboardConfig");
  Await(live_ops::YaldaLeaderboardController().UpdatePlayerDataInLeaderboard(config));
  auto records = Await(Gateway()->LeaderboardManager->GetLeaderboardRecords(config));
  ASSERT_EQ(records.records.size(), 1u);
  EXPECT_EQ(records.records[0].ownerId, UserId());
  auto metadata = nlohmann::json::parse(records.records[0].metadata);
  EXPECT_EQ(metadata.value("uniqueId", ""), foundation::PublicId::Of(accountId));
}

TEST_F(YaldaAuthenticateTest, ASendAnsweredAfterTheLimitSaysTheInternetIsWeakAndKeepsNumberEntry) {
  Start();
  Type(kPhone);
  _server->AddFault({.route = "POST /v2/rpc/send-phone-number-varification",
                     .delay = std::chrono::milliseconds(1500),
                     .count = 1});
  Submit();
  ASSERT_TRUE(RunUntil([this] { return !LastLine().empty(); }, 5));
  EXPECT_EQ(LastLine(), "اینترنت ضعیف است. لطفا دوباره امتحان کنید.");
  // The late answer comes, a code with it, and changes nothing.
  ASSERT_TRUE(RunUntil([this] { return _server->PendingOneTimeCode(kPhone).has_value(); }, 5));
  RunUntil([] { return false; }, 0.5);
  EXPECT_EQ(Caption(), "ارسال کد تایید");
  EXPECT_FALSE(Tab().timerHolder.Get()->activeSelf());
  EXPECT_FALSE(Tab().givenPhoneNumberHolder.Get()->activeSelf());
  EXPECT_FALSE(Tab().requestInFlight()) << "the player may send again";
}

// The wait is the server's: the share of it left darkens the locked edit button; once over, the
// resend checks the number again before sending.
TEST_F(YaldaAuthenticateTest, TheCountDownLocksTheEditButtonUntilItEndsThenTheResendChecksTheNumberAgain) {
  // The server's time told at once: a request for it answered late, by the wall clock, would set the
  // clock back while the game time below runs ahead of the wall clock.
  const int64_t serverNow =
      (std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
           .count() +
       kUnixEpochSeconds) *
      kTicksPerSecond;
  foundation::ServerTimeSource::Set(
      {[](float) -> engine::Task<bool> { co_return true; },
       [serverNow]() -> engine::Task<std::optional<foundation::ServerTimeResponse>> {
         co_return foundation::ServerTimeResponse{serverNow};
       }});
  devserver::DevServerConfig config;
  config.tokenLifetime = std::chrono::hours(1);  // past the server's own wait, moved on by hand below
  Start(config);
  // A clock loop started before the source above still asks the devserver; answered late on a loaded
  // machine, it would set the clock back by the game time run ahead since.
  _server->AddFault({"POST /v2/rpc/get_server_unix_time", std::chrono::milliseconds(0), 500});
  Type(kPhone);
  Submit();
  ASSERT_TRUE(RunUntil([this] { return Caption() == "تایید"; }));
  const int64_t now = Await(foundation::FoundationServices::TimeManager()->GetOnlineEpochTime());
  engine::Spawn(&Tab(), Tab().SetupTimer(now + 120 * kTicksPerSecond));
  ASSERT_TRUE(RunGameTimeUntil([this] { return Tab().timerText.Get()->text == "۱:۳۰"; }, 40))
      << Tab().timerText.Get()->text;
  // Within a second's share: the text counts whole seconds, and the server clock's reading here and
  // the count-down's first may lie a fraction of a second apart.
  EXPECT_NEAR(Tab().editPhoneNumberButtonDarkCover.Get()->fillAmount, 0.75f, 1.0 / 120);
  EXPECT_FALSE(Tab().editPhoneNumberButton.Get()->interactable);
  Shot("yalda-auth-count-down");

  ASSERT_TRUE(RunGameTimeUntil([this] { return Caption() == "ارسال مجدد"; }, 200))
      << Tab().timerText.Get()->text << " " << Tab().editPhoneNumberButton.Get()->interactable;
  EXPECT_TRUE(Tab().editPhoneNumberButton.Get()->interactable);
  EXPECT_EQ(Tab().editPhoneNumberButtonDarkCover.Get()->fillAmount, 0.f);
  EXPECT_FALSE(Tab().timerHolder.Get()->activeSelf());

  _server->AdvanceClock(std::chrono::seconds(121));  // the server's wait by its own clock
  _server->ClearRequests();
  Submit();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/Is_used_number"), 1);
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/send-phone-number-varification"), 1);
  EXPECT_EQ(Caption(), "تایید") << LastLine();
}

TEST_F(YaldaAuthenticateTest, EachRefusalSaysWhyAndLeavesThePlayerAGuest) {
  Start();
  struct Case {
    const char* name;
    std::function<void()> act;
    std::string message;
  };
  const Case cases[] = {
      {"empty number",
       [&] {
         Type("  ");
         Submit();
       },
       "تلفن خود را وارد کنید"},
      {"send refused",
       [&] {
         _server->AddFault(
             {.route = "POST /v2/rpc/send-phone-number-varification", .status = 500, .count = 1});
         Type(kPhone);
         Submit();
       },
       AuthenticationLogic::kSendFailed},
      {"empty code",
       [&] {
         ASSERT_NO_FATAL_FAILURE(SendCodeAndTypeIt(kPhone));
         Type(" ");
         Submit();
       },
       "کد یکبار مصرف را وارد کنید"},
      {"wrong code",
       [&] {
         Type("۰۰۰۰۰");
         Submit();
       },
       "کد وارد شده نامعتبر است."},
      {"taken before the code came back",
       [&] {
         ASSERT_NO_FATAL_FAILURE(RegisterNumberElsewhere());
         Type(*_server->PendingOneTimeCode(kPhone));
         Submit();
       },
       AuthenticationLogic::kAlreadyRegistered},
      {"number registered",
       [&] {
         Tab().gameObject().SetActive(false);
         Tab().gameObject().SetActive(true);
         Type(kPhone);
         Submit();
       },
       AuthenticationLogic::kAlreadyRegistered},
      {"the login into the number's account fails",
       [&] {
         Tab().gameObject().SetActive(false);
         Tab().gameObject().SetActive(true);
         ASSERT_NO_FATAL_FAILURE(SendCodeAndTypeIt("09127777777", "09127777777"));
         _server->AddFault({.route = "POST /v2/account/authenticate/device", .status = 503});
         Submit();
       },
       AuthenticationLogic::kNoServer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLines();
    c.act();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(LastLine(), c.message);
    EXPECT_EQ(_successes, 0);
    EXPECT_FALSE(Verified());
    EXPECT_EQ(Data().PlayerUniqueId(), cloudtest::kUniqueId);
    EXPECT_EQ(Data().PlayerPhoneNumber(), "");
  }
  _server->ClearFaults();

  // No way to the server: the gateway cannot read its settings.
  ClearLines();
  Tab().gameObject().SetActive(false);
  Tab().gameObject().SetActive(true);
  MainContainer::NakamaManager() = std::make_shared<online::NakamaManager>();
  WriteAsset("NakamaConfig", "{not json");
  Type("09127654321");
  Submit();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LastLine(), AuthenticationLogic::kNoServer);
  EXPECT_EQ(Caption(), "ارسال کد تایید");
}

TEST_F(YaldaAuthenticateTest, TapsWhileARequestRunsDoNothing) {
  Start();
  Type(kPhone);
  _server->AddFault(
      {.route = "POST /v2/rpc/Is_used_number", .delay = std::chrono::milliseconds(300), .count = 1});
  _server->ClearRequests();
  Submit();
  Type("09120000000");
  Submit();
  Submit();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/Is_used_number"), 1);
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/send-phone-number-varification"), 1);
  EXPECT_EQ(Tab().givenPhoneNumber.Get()->text, kPhone) << "the number of the request under way";

  Type(*_server->PendingOneTimeCode(kPhone));
  _server->AddFault({.route = "POST /v2/rpc/varify-phoneNumber-and-set-number-to-account-data",
                     .delay = std::chrono::milliseconds(300),
                     .count = 1});
  Submit();
  Submit();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/varify-phoneNumber-and-set-number-to-account-data"), 1);
  EXPECT_EQ(_successes, 1);
}

// The number's account holds progress of its own: the player chooses between it and this device's.
class YaldaAccountWithCopyTest : public YaldaAuthenticateTest {
 protected:
  void StartAndSubmitTheCode() {
    devserver::DevServerConfig config;
    config.linkNumberToDevice = kOwnerDevice;
    Start(config);
    SeedOwnerCopy(R"({"items":[{"Key":"PlayerScore","Value":{"Data":40}}]})");
    PrefManager::SaveInt("PlayerScore", 3);
    ASSERT_NO_FATAL_FAILURE(SendCodeAndTypeIt(kPhone));
    Submit();
    ASSERT_TRUE(RunUntil([this] { return !Questions().empty(); })) << LastLine();
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Data().PlayerUniqueId(), cloudtest::kUniqueId) << "nothing changes before the answer";
    EXPECT_FALSE(Verified());
  }
};

TEST_F(YaldaAccountWithCopyTest, DecliningKeepsTheGuestUnverifiedAndTheAccountsCopyAlone) {
  ASSERT_NO_FATAL_FAILURE(StartAndSubmitTheCode());
  Questions()[0]->cancelButton.Get()->onClick.Invoke();
  ASSERT_TRUE(Settle());

  EXPECT_EQ(_successes, 0);
  EXPECT_FALSE(Verified());
  EXPECT_EQ(_gameAnalytics->Count("yld_auth_successful"), 0);
  EXPECT_EQ(Data().PlayerUniqueId(), cloudtest::kUniqueId);
  EXPECT_EQ(Data().PlayerPhoneNumber(), "");
  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", 0), 3);
  EXPECT_EQ(UserId(), _guestUserId) << "back on the guest's own session";
  EXPECT_TRUE(_server->HasAccount(_guestUserId));
  Await(Backup().BackupAllLocalData());
  auto copy = OwnerCopy();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->find(R"("PlayerScore","Value":{"Data":40})"), std::string::npos) << *copy;
}

TEST_F(YaldaAccountWithCopyTest, AcceptingRestoresTheAccountsProgressVerified) {
  ASSERT_NO_FATAL_FAILURE(StartAndSubmitTheCode());
  const int bootsBefore = _bootLoads;
  Questions()[0]->submitButton.Get()->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return _bootLoads > bootsBefore; })) << "the restore restarts the game";

  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", 0), 40);
  EXPECT_EQ(MainContainer::DataManager()->PlayerUniqueId(), kOwnerDevice);
  EXPECT_TRUE(Verified());
  EXPECT_EQ(_gameAnalytics->Count("yld_auth_successful"), 1);
  EXPECT_EQ(_firebase->Count("yld_auth_successful"), 1);
}

using shared_test::CommitLog;

// A kill between the number's sign-in and the event's verification would leave a number that reads as
// already registered and a player who can never verify: both land in one commit.
class YaldaVerificationCommitTest : public YaldaAccountWithCopyTest {
 protected:
  void SetUp() override {
    auto store = std::make_unique<CommitLog>();
    _commits = store.get();
    _harness.world().SetPrefs(std::move(store));
    YaldaAccountWithCopyTest::SetUp();
  }
  // The commits that wrote the number's sign-in, each holding the event's verification too.
  void ExpectTheSignInCommittedWithTheVerification() {
    const std::string signedIn = online::AuthenticatePrefHadnler::PhoneAuthenticatedToken();
    int signIns = 0;
    for (const auto& keys : _commits->commits) {
      if (std::find(keys.begin(), keys.end(), signedIn) == keys.end()) continue;
      ++signIns;
      EXPECT_NE(std::find(keys.begin(), keys.end(), kVerified), keys.end());
    }
    EXPECT_EQ(signIns, 1);
  }
  CommitLog* _commits = nullptr;
};

TEST_F(YaldaVerificationCommitTest, ANewAccountsSignInAndVerificationAreOneCommit) {
  Start();
  ASSERT_NO_FATAL_FAILURE(SendCodeAndTypeIt(kPhone));
  Submit();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(_successes, 1) << LastLine();
  ExpectTheSignInCommittedWithTheVerification();
}

TEST_F(YaldaVerificationCommitTest, ARestoredAccountsSignInAndVerificationAreOneCommit) {
  ASSERT_NO_FATAL_FAILURE(StartAndSubmitTheCode());
  const int bootsBefore = _bootLoads;
  Questions()[0]->submitButton.Get()->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return _bootLoads > bootsBefore; }));
  ASSERT_TRUE(Verified());
  ExpectTheSignInCommittedWithTheVerification();
}

}  // namespace
