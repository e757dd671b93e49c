/*
 * Drives phone sign-in from the player's side: taps and typed text go in, and toasts, stored
 * preferences, counted requests and the server's accounts are checked. Two small tests cover digit
 * normalising and the stored flag without a server; the others share a fixture that starts one,
 * notes the guest's user id and builds an account button. The usual path is Start, OpenPopup,
 * SendCodeAndTypeIt, then Submit and Settle, with a fault added just before the step it should
 * hit. A free number links the guest to an account, while a used one logs in to its account and
 * restores the copy stored there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "content/popups/popup_templates.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/animated_error.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/yes_no_popup.h"
#include "foundation/prefs/pref_manager.h"
#include "home/settings/setting_tab_info_updater.h"
#include "online/phone_auth/authenticate_pref_hadnler.h"
#include "online/phone_auth/authentication_logic.h"
#include "online/phone_auth/authentication_popup.h"
#include "online/phone_auth/phone_authenticate_button.h"
#include "online/phone_auth/phone_authentication_container.h"
#include "online/phone_auth/user_data_handler.h"
#include "online/recovery/game_recovery_manager.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "tests/online/cloud_fixture.h"

namespace {

using foundation::MainContainer;
using foundation::MainMenuContainer;
using foundation::PrefManager;
using online::AuthenticatePrefHadnler;
using online::AuthenticationLogic;
using online::AuthenticationPopup;

constexpr char kPhone[] = "09121234567";
// The raw preference key, spelled out so that tests can read and write the store directly instead
// of through the class under test.
constexpr char kFlag[] = "Phone_Authenticated_Token";

// Every live component of type T, in the active scene and among the objects kept across loads.
template <class T>
std::vector<T*> AllOf() {
  std::vector<T*> out;
  auto& scenes = engine::World::Current().scenes();
  // There may be no active scene, hence the null check; the persistent scene is searched as well,
  // so objects that outlive a scene load are found too.
  for (engine::Scene* scene : {scenes.GetActiveScene(), &scenes.PersistentScene()})
    if (scene)
      for (const auto& root : scene->rootObjects()) root->GetComponentsInChildren<T>(out, true);
  return out;
}

TEST(NormalizeTypedDigitsTest, KeepsTheTypedOrderWithAsciiDigitsAndNoSpaces) {
  struct Case {
    const char* typed;
    const char* sent;
  };
  // Persian and Arabic digits both become ASCII and a leading plus survives. Spaces, direction
  // marks and the zero-width non-joiner vanish, so a text of spaces alone ends up empty, which the
  // popup treats as no input.
  const Case cases[] = {
      {"09121234567", "09121234567"},
      {"  09121234567 ", "09121234567"},
      {"۰۹۱۲ ۱۲۳ ۴۵۶۷", "09121234567"},
      {"٠٩١٢١٢٣٤٥٦٧", "09121234567"},
      {"+۹۸ ۹۱۲ ۱۲۳ ۴۵۶۷", "+989121234567"},
      {"\u200F۰۹۱۲\u200C۱۲۳۴۵۶۷\u200E", "09121234567"},
      {"۱۲۳۴۵", "12345"},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(online::NormalizeTypedDigits(c.typed), c.sent) << c.typed;
}

TEST(AuthenticatePrefHadnlerTest, TheFlagIsSetOnlyByOneAndStaysOutOfTheRegistry) {
  engine::testkit::Harness harness;
  PrefManager::ResetForTests();
  auto& store = engine::World::Current().prefs();
  EXPECT_FALSE(AuthenticatePrefHadnler::LoadBool(kFlag, false));
  EXPECT_TRUE(AuthenticatePrefHadnler::LoadBool(kFlag, true)) << "absent reads as the default";
  // A stored 2 reads as false even with a default of true: the default counts only when the key is
  // absent, and only 1 means signed in.
  store.SetInt(kFlag, 2);
  EXPECT_FALSE(AuthenticatePrefHadnler::LoadBool(kFlag, true));
  AuthenticatePrefHadnler::SaveBool(kFlag, true);
  EXPECT_TRUE(AuthenticatePrefHadnler::IsAuthenticated());
  EXPECT_FALSE(PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey(kFlag))
      << "a cloud copy must never sign another device in";
  // Clearing has to remove the key itself; storing 0 would leave HasKey true.
  AuthenticatePrefHadnler::ClearAllTokensData();
  EXPECT_FALSE(store.HasKey(kFlag));
  PrefManager::ResetForTests();
}

// The account flow against the devserver: the popup from its template, an account button under a
// settings tab, the guest logged in as the start-up leaves it.
class PhoneAuthTest : public cloudtest::CloudTest {
 protected:
  // The container is both kept here and handed to the menu, so tests look at the same popup and
  // logic objects the button uses. No server is started yet, because each test passes its own
  // settings to Start.
  void SetUp() override {
    content::RegisterPopupTemplates(_harness.world().assets());
    _container = std::make_shared<online::PhoneAuthenticationContainer>();
    MainMenuContainer::PhoneAuthenticationContainer() = _container;
    MainMenuContainer::GameRecoveryManager() = std::make_shared<online::GameRecoveryManager>();
  }
  // The order matters: the user id comes from the server, and it must be noted before a link can
  // change it. The tab comes last because creating it sends a request.
  void Start(devserver::DevServerConfig config = {}) {
    StartServer(config);
    _guestUserId = UserId();
    BuildSettingsTab();
  }

  void BuildSettingsTab() {
    engine::GameObject* tab = engine::GameObject::Create("SettingsTab");
    auto* updater = tab->AddComponent<home::SettingTabInfoUpdater>();
    engine::GameObject* go = engine::GameObject::Create("AccountButton", tab);
    auto* image = go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = image;
    // A second call replaces this pointer, so the title and click helpers then act on the newest
    // button.
    _button = go->AddComponent<online::PhoneAuthenticateButton>();
    _button->button = button;
    _button->buttonTitle = engine::GameObject::Create("Title", go)->AddComponent<engine::Text>();
    // Initialize runs once the button and title are in place. The wait below accepts either log
    // line, since it matters only that the request has ended, not how.
    _button->Initialize(updater);
    // The page asks the server for its referrals when created; that request is done before a test
    // counts the account flow's own.
    ASSERT_TRUE(RunUntil([this] {
      return _log.Contains("Unclaimed reward: ") || _log.Contains("Failed to cache data from server: ");
    }));
  }
  std::string ButtonTitle() { return _button->buttonTitle.Get()->text; }
  void ClickAccountButton() { _button->button.Get()->onClick.Invoke(); }

  // Opens the popup the way the account button does, and lets the queue show it.
  AuthenticationPopup* OpenPopup() {
    // The click only asks for the popup. Each pass then works the popup queue and activates a
    // popup that exists but is still inactive. The result is null if none appeared in time, so
    // callers assert on it.
    ClickAccountButton();
    RunUntil([this] {
      MainContainer::PopupManager()->CheckPopupShowState();
      auto* popup = _container->AuthenticationPopup.Get();
      if (popup && !popup->gameObject().activeSelf()) popup->gameObject().SetActive(true);
      return popup && popup->gameObject().activeSelf();
    });
    return _container->AuthenticationPopup.Get();
  }
  AuthenticationPopup* Popup() { return _container->AuthenticationPopup.Get(); }
  // Types into the popup's field as the keyboard would, over what it held.
  void Type(const std::string& text) {
    engine::InputField* field = Popup()->inputField.Get();
    // Emptied first, or the new characters would join the old ones. The step lets the field take
    // in the typed input, and the final check catches characters the field dropped before they
    // confuse a later assertion. Digits are still as typed here; they are normalised later.
    field->SetText("");
    field->ActivateInputField();
    engine::testkit::Type(_harness, text);
    _harness.Step();
    ASSERT_EQ(field->text(), text);
  }
  void Submit() { Popup()->submitButton.Get()->onClick.Invoke(); }
  std::string SubmitTitle() { return Popup()->submitButtonTitle.Get()->text; }
  bool Idle() { return !_container->AuthenticationLogic->requestInFlight(); }
  // Waits until the flow under way has ended.
  bool Settle() {
    // The first wait has a condition that never holds, so it runs out its full 0.2. That gives a
    // flow just started by a tap time to get going; otherwise Idle could be true before the
    // request had begun.
    RunUntil([] { return false; }, 0.2);
    return RunUntil([this] { return Idle(); });
  }
  std::string LastToast() {
    std::string text;
    // The last toast found wins, and with none on screen the result is empty.
    for (auto* error : AllOf<foundation::AnimatedError>()) text = error->errorText.Get()->text;
    return text;
  }
  // Sends a code to `typed` and types the one the "SMS" brought.
  void SendCodeAndTypeIt(const std::string& typed, const std::string& expectedNumber = kPhone) {
    // The popup takes on a given number once the send has gone through, so that is what the wait
    // looks for. The code is left typed but not submitted, which lets a test add a fault or clear
    // the request list before its own Submit. The number may be typed in Persian digits, while the
    // expected one is the ASCII form.
    Type(typed);
    Submit();
    ASSERT_TRUE(RunUntil([this] { return !Popup()->givenNumber().empty(); }));
    ASSERT_EQ(Popup()->givenNumber(), expectedNumber);
    auto code = _server->PendingOneTimeCode(expectedNumber);
    ASSERT_TRUE(code);
    Type(*code);
  }
  // Links the number with this device's progress (score 31) uploaded, then turns the device into another
  // guest (score 2) with the code for the number typed: the number is now a used one.
  void LinkOnAnotherDeviceThenBecomeANewGuest() {
    PrefManager::SaveInt("PlayerScore", 31);
    ASSERT_TRUE(OpenPopup());
    SendCodeAndTypeIt(kPhone);
    Submit();
    ASSERT_TRUE(Settle());
    // Read after the link, because linking gives the device a new unique id. This is the id that
    // logs in to the account later.
    _accountUniqueId = Data().PlayerUniqueId();
    std::string accountUserId = UserId();
    ASSERT_TRUE(ServerCopy());

    // Wiping the store drops the sign-in flag and the account's id together. A different unique id
    // is then saved before authenticating, so the server sees another player; the check on the
    // user ids makes sure of that.
    engine::World::Current().prefs().DeleteAll();
    PrefManager::SaveString("PlayerUniqueId", "second-device-5c1d0a");
    PrefManager::SaveInt("PlayerScore", 2);
    Await(Gateway()->Authenticate(2.5f));
    _guestUserId = UserId();
    ASSERT_NE(_guestUserId, accountUserId);
    _server->AdvanceClock(std::chrono::seconds(1));
    BuildSettingsTab();
    ASSERT_TRUE(OpenPopup());
    SendCodeAndTypeIt(kPhone);
  }
  foundation::DataManager& Data() { return *MainContainer::DataManager(); }
  bool Flag() { return AuthenticatePrefHadnler::IsAuthenticated(); }

  std::shared_ptr<online::PhoneAuthenticationContainer> _container;
  online::PhoneAuthenticateButton* _button = nullptr;
  // The server's user id of the guest the device currently is; after the two-device helper it
  // belongs to the second guest.
  std::string _guestUserId;
  // The unique id that logs in to the linked account, not the server's user id.
  std::string _accountUniqueId;
};

TEST_F(PhoneAuthTest, AnUnusedNumberLinksTheGuestAndKeepsItsProgress) {
  Start();
  PrefManager::SaveInt("PlayerScore", 7);
  ASSERT_EQ(ButtonTitle(), "اتصال به حساب");
  ASSERT_TRUE(OpenPopup());
  EXPECT_EQ(SubmitTitle(), "ارسال کد تایید");

  SendCodeAndTypeIt("۰۹۱۲ ۱۲۳ ۴۵۶۷");
  EXPECT_EQ(SubmitTitle(), "تایید");
  EXPECT_EQ(Popup()->givenPhoneNumber.Get()->text, kPhone);
  EXPECT_TRUE(RunUntil([this] { return !Popup()->editPhoneNumberButton.Get()->interactable; }))
      << "the count-down runs, the number cannot be edited";
  EXPECT_TRUE(RunUntil([this] { return !Popup()->timerText.Get()->text.empty(); }));
  // Cleared here so that the counts below cover the link alone and not the sending of the code.
  _server->ClearRequests();
  Submit();
  ASSERT_TRUE(Settle());

  EXPECT_EQ(Data().PlayerPhoneNumber(), kPhone);
  // The number went to a new account, so the device must now carry that account's id, and the user
  // id changes with it. The score of 7 stays, as it is uploaded and not replaced.
  EXPECT_NE(Data().PlayerUniqueId(), cloudtest::kUniqueId);
  EXPECT_EQ(engine::World::Current().prefs().GetInt(kFlag, 0), 1);
  std::string newUserId = UserId();
  EXPECT_NE(newUserId, _guestUserId);
  EXPECT_FALSE(_server->HasAccount(_guestUserId)) << "the guest account was deleted";
  auto copy = ServerCopy();
  ASSERT_TRUE(copy) << "the progress went up under the new account";
  EXPECT_NE(copy->find("PlayerScore"), std::string::npos);
  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", 0), 7);
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/transfer_referral_model"), 1);
  // The popup may need some frames to go away after the flow has ended, so its removal is waited
  // for.
  RunUntil([this] { return Popup() == nullptr; });
  EXPECT_EQ(Popup(), nullptr) << "the account popup closed";
  EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);
  // The unique id is what a device logs in with, so it must not be written to the log.
  for (const auto& line : _log.Lines()) EXPECT_EQ(line.text.find(Data().PlayerUniqueId()), std::string::npos);

  // Refreshed by the link: one click now asks only the sign-out question.
  EXPECT_EQ(ButtonTitle(), "خروج از حساب");
  ClickAccountButton();
  EXPECT_EQ(Popup(), nullptr);
  auto questions = AllOf<foundation::YesNoPopup>();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0]->message.Get()->text, "آیا می خواهی از حسابت خارج بشی؟");
}

TEST_F(PhoneAuthTest, AUsedNumberLogsInToItsAccountAndRestoresItsCopy) {
  Start();
  ASSERT_NO_FATAL_FAILURE(LinkOnAnotherDeviceThenBecomeANewGuest());
  // The boot counter runs on through the test, so a restart is seen as a rise over this value.
  int bootsBefore = _bootLoads;
  Submit();
  ASSERT_TRUE(RunUntil([&] { return _bootLoads > bootsBefore; })) << "the restore restarts the game";

  // The second guest had 2 points; 31 can come only from the copy uploaded by the first device.
  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", 0), 31);
  EXPECT_EQ(MainContainer::DataManager()->PlayerUniqueId(), _accountUniqueId);
  EXPECT_EQ(engine::World::Current().prefs().GetInt(kFlag, 0), 1);
  EXPECT_TRUE(_server->HasAccount(_guestUserId)) << "logging in deletes nothing";
}

TEST_F(PhoneAuthTest, AFailedLoginIntoAUsedNumbersAccountRestoresNothing) {
  Start();
  ASSERT_NO_FATAL_FAILURE(LinkOnAnotherDeviceThenBecomeANewGuest());
  // Added after the helper, which has to authenticate itself. From here on the number is found to
  // be used, but the login to its account fails, so nothing may be fetched or overwritten.
  _server->AddFault({.route = "POST /v2/account/authenticate/device", .status = 503});
  int bootsBefore = _bootLoads;
  Submit();
  ASSERT_TRUE(Settle());

  EXPECT_EQ(LastToast(), AuthenticationLogic::kNoServer);
  EXPECT_EQ(_bootLoads, bootsBefore);
  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", 0), 2) << "the guest's copy must not replace its progress";
  EXPECT_EQ(Data().PlayerUniqueId(), "second-device-5c1d0a");
  EXPECT_FALSE(Flag());
}

TEST_F(PhoneAuthTest, AnAccountCopyThatCannotBeReadLeavesTheDeviceTheGuestAndTheCopyAlone) {
  Start();
  ASSERT_NO_FATAL_FAILURE(LinkOnAnotherDeviceThenBecomeANewGuest());
  const std::string guestUserId = UserId();
  // This time the login works and reading the copy fails. The flow has to undo the switch: the
  // guest's unique id, flag, score and session must all be as before.
  _server->AddFault({.route = "POST /v2/storage", .status = 500});
  int bootsBefore = _bootLoads;
  Submit();
  ASSERT_TRUE(Settle());

  EXPECT_EQ(LastToast(), AuthenticationLogic::kNoServer);
  EXPECT_EQ(_bootLoads, bootsBefore);
  EXPECT_EQ(Data().PlayerUniqueId(), "second-device-5c1d0a") << "still the guest";
  EXPECT_FALSE(Flag());
  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", 0), 2);
  EXPECT_EQ(UserId(), guestUserId) << "back on the guest's own session";

  // What the guest uploads now never reaches the account's copy.
  _server->ClearFaults();
  // A device left on the account's session would now write its score of 2 over the account's 31. A
  // separate manager that logs in with the account's id reads the copy back to prove that it did
  // not.
  Await(Backup().BackupAllLocalData());
  auto account = std::make_shared<online::NakamaManager>();
  account->SetDeviceIdForTests([this] { return _accountUniqueId; });
  auto copy = Await(account->StorageManager->LoadAllPlayerDataAsync());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->find(R"("PlayerScore","Value":{"Data":31})"), std::string::npos) << *copy;
}

TEST_F(PhoneAuthTest, RefusedCodesShowWhyAndChangeNothing) {
  Start();
  ASSERT_TRUE(OpenPopup());
  SendCodeAndTypeIt(kPhone);
  // Five Persian zeros, sent as 00000. The popup must stay on the code step so the player can try
  // again without asking for a new code.
  Type("۰۰۰۰۰");
  Submit();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LastToast(), "کد وارد شده نامعتبر است.");
  EXPECT_EQ(SubmitTitle(), "تایید") << "still the code step";
  EXPECT_FALSE(Flag());
  EXPECT_EQ(Data().PlayerUniqueId(), cloudtest::kUniqueId);
  EXPECT_EQ(Data().PlayerPhoneNumber(), "");
}

TEST_F(PhoneAuthTest, AVerifyRefusedForANumberAlreadyOnTheAccountSaysSo) {
  Start();
  // The check said the number is free (it failed), but verifying finds it registered.
  ASSERT_TRUE(OpenPopup());
  SendCodeAndTypeIt(kPhone);
  // Kept before the other device asks for a code for the same number, since that may change which
  // code is pending.
  std::string code = *_server->PendingOneTimeCode(kPhone);
  {
    // Registered meanwhile by another device.
    auto other = std::make_shared<online::NakamaManager>();
    other->SetDeviceIdForTests([] { return std::string("other-device-00017"); });
    Await(other->GetSession());
    Await(other->NakamaAuthenticationManager->SendPhoneNumberVerification({kPhone, kPhone}));
    auto otherCode = _server->PendingOneTimeCode(kPhone);
    ASSERT_TRUE(
        Await(other->NakamaAuthenticationManager->VarifyPhoneNumberToSetAccountData({kPhone, *otherCode}))
            .Result);
  }
  // A failed check gives Result false, which reads the same as a free number. The flow therefore
  // goes on to verify, where the server refuses, and the toast must name that reason rather than a
  // bad code.
  _server->AddFault({.route = "POST /v2/rpc/Is_used_number", .status = 500});
  _log.Clear();
  Type(code);
  Submit();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LastToast(), "شماره موبایل قبلا ثبت شده است");
  EXPECT_FALSE(Flag());
  EXPECT_EQ(Data().PlayerUniqueId(), cloudtest::kUniqueId);
  EXPECT_TRUE(_server->HasAccount(_guestUserId));
}

TEST_F(PhoneAuthTest, AFailedLoginIntoTheAccountStopsTheLink) {
  Start();
  PrefManager::SaveInt("PlayerScore", 7);
  ASSERT_TRUE(OpenPopup());
  SendCodeAndTypeIt(kPhone);
  // The number can still be verified, but the login to the new account fails. The zero counts
  // below show that moving referrals, deleting the guest and uploading all wait for that login;
  // done earlier, they could cost the player the only working account.
  _server->AddFault({.route = "POST /v2/account/authenticate/device", .status = 503});
  _server->ClearRequests();
  Submit();
  ASSERT_TRUE(Settle());

  EXPECT_EQ(LastToast(), AuthenticationLogic::kNoServer);
  EXPECT_FALSE(Flag());
  EXPECT_EQ(Data().PlayerUniqueId(), cloudtest::kUniqueId) << "the device stays the guest";
  EXPECT_EQ(Data().PlayerPhoneNumber(), "");
  EXPECT_TRUE(_server->HasAccount(_guestUserId)) << "the guest is not deleted for a login that failed";
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/transfer_referral_model"), 0);
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/delete_account"), 0);
  EXPECT_EQ(Uploads(), 0);
  EXPECT_NE(Popup(), nullptr) << "the popup stays for another try";
  EXPECT_EQ(ButtonTitle(), "اتصال به حساب");
}

TEST_F(PhoneAuthTest, ALinkThatFailedAtTheLoginResumesThereOnTheNextAttempt) {
  devserver::DevServerConfig config;
  // No waiting time between codes, because this test asks for a second one right away.
  config.otpRetry = std::chrono::seconds(0);
  Start(config);
  ASSERT_TRUE(OpenPopup());
  SendCodeAndTypeIt(kPhone);
  // The number is attached to its new account; only the login into it fails.
  _server->AddFault({.route = "POST /v2/account/authenticate/device", .status = 503, .count = 1});
  Submit();
  ASSERT_TRUE(Settle());
  ASSERT_FALSE(Flag());
  ASSERT_EQ(Data().PlayerUniqueId(), cloudtest::kUniqueId);

  // Another code for the same number; the popup still shows the number the first one went to.
  _server->ClearRequests();
  Popup()->SetupToGetPhoneNumber();
  Type(kPhone);
  Submit();
  // The given number still holds the value from the first round and would end the wait too early,
  // so the title and a pending code are watched instead.
  ASSERT_TRUE(RunUntil([this] { return SubmitTitle() == "تایید" && _server->PendingOneTimeCode(kPhone); }));
  Type(*_server->PendingOneTimeCode(kPhone));
  Submit();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Flag());
  EXPECT_EQ(Data().PlayerPhoneNumber(), kPhone);
  EXPECT_NE(UserId(), _guestUserId);
  // The number is already registered by the first attempt, so the check would call it used and
  // send the player down the login path, leaving the guest's referrals and account behind.
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/Is_used_number"), 0) << "not taken for another's number";
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/transfer_referral_model"), 1);
  EXPECT_FALSE(_server->HasAccount(_guestUserId)) << "the guest is retired, not left behind";
  EXPECT_TRUE(ServerCopy()) << "the progress went up under the account";
  // The note about the unfinished link must go once the link is complete.
  EXPECT_FALSE(engine::World::Current().prefs().HasKey(online::UserDataHandler::kPendingLinkKey));
}

TEST_F(PhoneAuthTest, ANumberAttachedToThePlayersOwnAccountCompletesTheLink) {
  devserver::DevServerConfig config;
  // The server now attaches the number to the caller's own account instead of a new one. Old and
  // new player are then the same, so moving referrals is pointless and deleting the old account
  // would delete the player's own. Only the upload remains.
  config.linkNumberToCaller = true;
  Start(config);
  PrefManager::SaveInt("PlayerScore", 7);
  ASSERT_TRUE(OpenPopup());
  SendCodeAndTypeIt(kPhone);
  _server->ClearRequests();
  Submit();
  ASSERT_TRUE(Settle());

  EXPECT_TRUE(Flag());
  EXPECT_EQ(Data().PlayerPhoneNumber(), kPhone);
  EXPECT_EQ(Data().PlayerUniqueId(), cloudtest::kUniqueId) << "the account the device had";
  EXPECT_EQ(UserId(), _guestUserId);
  EXPECT_TRUE(_server->HasAccount(_guestUserId)) << "the player's own account is never deleted";
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/transfer_referral_model"), 0);
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/delete_account"), 0);
  EXPECT_EQ(Uploads(), 1);
  EXPECT_EQ(ButtonTitle(), "خروج از حساب");
}

TEST_F(PhoneAuthTest, RepeatedTapsSendOneRequest) {
  devserver::DevServerConfig config;
  config.otpRetry = std::chrono::seconds(0);
  Start(config);
  ASSERT_TRUE(OpenPopup());
  Type(kPhone);
  // The 300 ms delay keeps the first request open while the other taps arrive; with a quick answer
  // the test could pass without any guard against repeats.
  _server->AddFault({.route = "POST /v2/rpc/send-phone-number-varification",
                     .delay = std::chrono::milliseconds(300),
                     .count = 1});
  _server->ClearRequests();
  Submit();
  Submit();
  Submit();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/send-phone-number-varification"), 1);

  Type(*_server->PendingOneTimeCode(kPhone));
  _server->AddFault(
      {.route = "POST /v2/rpc/Is_used_number", .delay = std::chrono::milliseconds(300), .count = 1});
  // The code step sends several requests in a row. One check and one verification show that the
  // second tap started no second chain.
  Submit();
  Submit();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/Is_used_number"), 1);
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/varify-phoneNumber-and-set-number-to-account-data"), 1);
}

TEST_F(PhoneAuthTest, ARetryTimeAlreadyPastEndsTheCountDownAtOnce) {
  devserver::DevServerConfig config;
  config.otpRetry = std::chrono::seconds(0);
  Start(config);
  ASSERT_TRUE(OpenPopup());
  Type(kPhone);
  Submit();
  // With a retry time of zero the count-down has nothing to count, so the popup must go straight
  // to its finished state: resend title, editable number, hidden timer and an empty cover.
  ASSERT_TRUE(RunUntil([this] { return SubmitTitle() == "ارسال مجدد"; }, 3));
  EXPECT_TRUE(Popup()->editPhoneNumberButton.Get()->interactable);
  EXPECT_FALSE(Popup()->timerHolder.Get()->activeSelf());
  EXPECT_EQ(Popup()->editPhoneNumberButtonDarkCover.Get()->fillAmount, 0.f);

  // The resend goes to the shown number, on behalf of this player.
  _server->ClearRequests();
  Submit();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountRequests("POST", "/v2/rpc/send-phone-number-varification"), 1);
  EXPECT_TRUE(_server->PendingOneTimeCode(kPhone));
}

TEST_F(PhoneAuthTest, EmptyInputsToastAndSendNothingAndASecondToastIsDropped) {
  Start();
  ASSERT_TRUE(OpenPopup());
  _server->ClearRequests();
  // Two spaces normalise to an empty text, so they count as no number at all. The toast is
  // expected straight after the tap, with no wait, because no request is involved.
  Type("  ");
  Submit();
  EXPECT_EQ(LastToast(), "تلفن خود را وارد کنید");
  // While one toast is on screen another is dropped, not queued: the count stays at 1 and the
  // first text remains.
  Popup()->SendError("second");
  EXPECT_EQ(AllOf<foundation::AnimatedError>().size(), 1u);
  EXPECT_EQ(LastToast(), "تلفن خود را وارد کنید");
  EXPECT_TRUE(_server->Requests().empty());
}

// A number that cannot be one is answered on the spot, not with the server's refusal or a network
// error; the popup stays in the number step.
TEST_F(PhoneAuthTest, AMalformedNumberIsRefusedAsInvalidWithoutARequest) {
  Start();
  ASSERT_TRUE(OpenPopup());
  for (const char* typed : {"۱۲", "+۱۲۳۴۵۶"}) {
    SCOPED_TRACE(typed);
    _server->ClearRequests();
    // A toast still showing would block the next one, and the second round would then read the
    // first round's text. The step lets the removal take effect.
    for (auto* toast : AllOf<foundation::AnimatedError>()) engine::Destroy(&toast->gameObject());
    _harness.Step();
    Type(typed);
    Submit();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(LastToast(), AuthenticationLogic::kInvalidNumber);
    EXPECT_EQ(CountRequests("POST", "/v2/rpc/send-phone-number-varification"), 0);
    EXPECT_EQ(SubmitTitle(), "ارسال کد تایید");
    EXPECT_EQ(Popup()->givenNumber(), "");
  }
}

TEST_F(PhoneAuthTest, NoWayToTheServerToastsThatAndFreesTheNextTap) {
  Start();
  ASSERT_TRUE(OpenPopup());
  // A gateway not brought up yet, whose settings cannot be read.
  MainContainer::NakamaManager() = std::make_shared<online::NakamaManager>();
  WriteAsset("NakamaConfig", "{not json");
  _log.Clear();
  Type(kPhone);
  Submit();
  // Settling at all is part of the test: the in-flight mark has to be cleared on this failure too,
  // or later taps would be ignored.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LastToast(), AuthenticationLogic::kNoServer);
  EXPECT_EQ(_log.Count(engine::LogLevel::Error), 1);
  for (const auto& line : _log.Lines()) EXPECT_EQ(line.text.find(kPhone), std::string::npos) << line.text;
  EXPECT_EQ(SubmitTitle(), "ارسال کد تایید");
}

TEST_F(PhoneAuthTest, LogOutErasesEveryKeyAndRestartsAsANewGuest) {
  Start();
  auto& store = engine::World::Current().prefs();
  store.SetInt(kFlag, 1);
  // Written straight to the store, so PrefManager does not know the key. A log-out that erased
  // only the keys it lists would leave this one behind.
  store.SetString("NeverInTheCopy", "x");
  PrefManager::SaveInt("PlayerScore", 9);
  // The flag was set behind the button's back, so the button has to be refreshed before the click
  // asks the sign-out question.
  _button->UpdateUi();
  ClickAccountButton();
  auto questions = AllOf<foundation::YesNoPopup>();
  ASSERT_EQ(questions.size(), 1u);
  int bootsBefore = _bootLoads;
  questions[0]->submitButton.Get()->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return _bootLoads > bootsBefore; }));

  EXPECT_FALSE(store.HasKey(kFlag));
  EXPECT_FALSE(store.HasKey("NeverInTheCopy"));
  EXPECT_FALSE(store.HasKey("PlayerScore"));
  EXPECT_NE(MainContainer::DataManager()->PlayerUniqueId(), cloudtest::kUniqueId)
      << "the id falls back to the device's";
}

}  // namespace
