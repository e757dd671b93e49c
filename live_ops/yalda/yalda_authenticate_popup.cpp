/*
 * Verifies a phone number by a texted code and then moves the device onto the account behind that
 * number. One submit button serves all stages: SetupToGetPhoneNumber, SetupToGetOtp and ResendOtp
 * each give it a new title and action. _phoneNumber carries the number from the first stage to the
 * later ones, _requestInFlight admits one request at a time, and _timerGeneration retires older
 * countdowns. An accepted code leads through VerifyCode to TakeOverAccount, which weighs the
 * account's stored progress against this device's before anything is replaced.
 */
#include "live_ops/yalda/yalda_authenticate_popup.h"

#include <exception>
#include <stdexcept>

#include "foundation/player_data/data_manager.h"
#include "foundation/popups/animated_error.h"
#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/yes_no_popup.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "live_ops/yalda/yalda_token_generator.h"
#include "online/analytics/game_event_sender.h"
#include "online/nakama/nakama_manager.h"
#include "online/phone_auth/authentication_logic.h"
#include "online/phone_auth/phone_code_form.h"
#include "online/phone_auth/user_data_handler.h"
#include "online/services/online_services.h"
#include "platform/engine/completion_source.h"
#include "platform/engine/log.h"
#include "platform/engine/task_combinators.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

namespace live_ops {
namespace {

using namespace online::phone_form;

// The server gives the retry time in seconds and the countdown takes ticks of 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10'000'000;

online::NakamaAuthenticationManager& Procedures() {
  return *online::OnlineServices::NakamaManager()->NakamaAuthenticationManager;
}

// The send runs on its own, so that one that loses the race to the time limit still runs to its end.
engine::Task<> Deliver(engine::Task<online::SmsVarifyRequestResultModel> call,
                       engine::CompletionSource<online::SmsVarifyRequestResultModel> answered) {
  // Both outcomes go into the completion source, so the waiting side meets an exception at its own
  // co_await. One that arrives after the time limit stays in the source instead of escaping from a
  // spawned task.
  try {
    answered.SetResult(co_await std::move(call));
  } catch (...) {
    answered.SetException(std::current_exception());
  }
}

}  // namespace

// Either callback may be empty; both are tested before they are called.
void YaldaAuthenticatePopup::Setup(std::function<void()> onClose, std::function<void()> onSuccess) {
  _onClose = std::move(onClose);
  _onSuccess = std::move(onSuccess);
}

// Each showing starts over at number entry with an empty field, whatever stage the popup was in
// when it was hidden.
void YaldaAuthenticatePopup::OnEnable() {
  // The click handlers hold this reference instead of a bare pointer, so a click that arrives
  // after the popup is destroyed finds null and does nothing.
  engine::Ref<YaldaAuthenticatePopup> self(this);
  OnClick(closeButton, [self] {
    if (YaldaAuthenticatePopup* tab = self.Get()) tab->ClosePopup();
  });
  OnClick(editPhoneNumberButton, [self] {
    if (YaldaAuthenticatePopup* tab = self.Get()) tab->SetupToGetPhoneNumber();
  });
  SetTypedText("");
  SetActive(timerHolder, false);
  SetupToGetPhoneNumber();
  OnClick(infoButton, [self] {
    if (YaldaAuthenticatePopup* tab = self.Get()) tab->ShowInfoPopup();
  });
  _phoneNumber.clear();
}

std::string YaldaAuthenticatePopup::TypedText() const {
  return online::phone_form::TypedText(inputField);
}

void YaldaAuthenticatePopup::SetTypedText(const std::string& text) {
  online::phone_form::SetTypedText(inputField, text);
}

void YaldaAuthenticatePopup::SetPlaceholder(const std::string& text) {
  online::phone_form::SetPlaceholder(inputField, text);
}

void YaldaAuthenticatePopup::SetSubmitAction(std::function<void()> action) {
  online::phone_form::SetSubmitAction(submitButton, this, std::move(action));
}

// Returns a guard that marks a request as running, or null when one already is. The flag is
// cleared when the last copy of the guard goes, so early returns and exceptions need no clean-up
// of their own.
std::shared_ptr<void> YaldaAuthenticatePopup::TakeRequestSlot() {
  if (*_requestInFlight) return nullptr;
  *_requestInFlight = true;
  std::shared_ptr<bool> flag = _requestInFlight;
  // The guard points at the flag but does not delete it. Its deleter holds the shared flag, so a
  // request that outlives the popup still writes to live memory when it ends.
  return std::shared_ptr<void>(flag.get(), [flag](void*) { *flag = false; });
}

online::PhoneCodeCountDown YaldaAuthenticatePopup::CountDown() const {
  return {editPhoneNumberButton, editPhoneNumberButtonDarkCover, timerHolder, timerText};
}

// Also reached from the edit button while a countdown may be running. Emptying the number keeps
// that countdown, when it ends, from turning the button into a resend.
void YaldaAuthenticatePopup::SetupToGetPhoneNumber() {
  _phoneNumber.clear();
  SetActive(timerHolder, false);
  SetActive(givenPhoneNumberHolder, false);
  SetPlaceholder("وارد کردن شماره");
  SetText(submitButtonTitle, "ارسال کد تایید");
  SetSubmitAction([this] { SubmitPhoneNumber(); });
}

// Needs _phoneNumber to be filled, because it is displayed here and later sent along with the
// code.
void YaldaAuthenticatePopup::SetupToGetOtp() {
  SetText(submitButtonTitle, "تایید");
  SetActive(timerHolder, true);
  SetActive(givenPhoneNumberHolder, true);
  SetText(givenPhoneNumber, _phoneNumber);
  SetPlaceholder("وارد کردن کد");
  SetSubmitAction([this] { SubmitOtp(); });
}

// Runs when the countdown ends. The resend uses the stored number and not the input field, which
// by then may hold a partly typed code.
void YaldaAuthenticatePopup::ResendOtp() {
  SetText(submitButtonTitle, "ارسال مجدد");
  SetActive(timerHolder, false);
  SetSubmitAction([this] {
    online::PhoneNumberCheck check{foundation::FoundationServices::DataManager()->PlayerUniqueId(),
                                   _phoneNumber};
    engine::Spawn(this, TryToSendPhoneNumberVerification(std::move(check)));
  });
}

void YaldaAuthenticatePopup::SubmitPhoneNumber() {
  // A tap while a request runs must not change the number that request stands for.
  if (*_requestInFlight) return;
  // Typed order kept: the display's reordering of right-to-left text would reverse the digit groups.
  _phoneNumber = online::NormalizeTypedDigits(TypedText());
  if (_phoneNumber.empty()) {
    SendError(kEnterNumber);
    return;
  }
  online::PhoneNumberCheck check{foundation::FoundationServices::DataManager()->PlayerUniqueId(),
                                 _phoneNumber};
  engine::Spawn(this, TryToSendPhoneNumberVerification(std::move(check)));
}

engine::Task<> YaldaAuthenticatePopup::TryToSendPhoneNumberVerification(online::PhoneNumberCheck check) {
  // Held in this coroutine's frame, so the slot covers both the check of the number and the
  // sending that follows, and is released on whichever path ends them.
  auto slot = TakeRequestSlot();
  if (!slot) co_return;
  try {
    online::VarifiedLinkAccountModel used = co_await Procedures().IsPhoneNumberUsed(check);
    if (used.Result) {
      SendError(online::AuthenticationLogic::kAlreadyRegistered);
      co_return;
    }
    // The check is given away only here, because the request above still needed it.
    co_await SendPhoneNumberVerification(std::move(check));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Yalda verification: the number could not be checked: ") + e.what());
    SendError(online::AuthenticationLogic::kNoServer);
  }
}

engine::Task<> YaldaAuthenticatePopup::SendPhoneNumberVerification(online::PhoneNumberCheck check) {
  try {
    engine::CompletionSource<online::SmsVarifyRequestResultModel> answered;
    engine::Spawn(Deliver(Procedures().SendPhoneNumberVerification(std::move(check)), answered));
    // WhenAny yields the index of the task that finished first: 0 for the answer, 1 for the time
    // limit.
    if (co_await engine::WhenAny(answered.Task(), engine::WallClockDelay(kSendTimeLimit)) == 1) {
      // The server may still send a code, and its answer is not waited for: the player asks again.
      SendError(kWeakInternet);
      co_return;
    }
    // The answer has already arrived, so this does not wait; it yields the result or rethrows the
    // send's exception into the catch below.
    online::SmsVarifyRequestResultModel answer = co_await answered.Task();
    if (!answer.Result) {
      SendError(online::AuthenticationLogic::kSendFailed);
      co_return;
    }
    // A RetryTime of 60 becomes 600,000,000 ticks.
    engine::Spawn(this, SetupTimer(answer.VarifyModel.RetryTime * kTicksPerSecond));
    SetTypedText("");
    SetupToGetOtp();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Yalda verification: the code could not be sent: ") + e.what());
  }
}

// A plain function that hands back CountDownTo's task. Made into a coroutine itself, it could put
// off the increment until its first resumption.
engine::Task<> YaldaAuthenticatePopup::SetupTimer(int64_t retryTime) {
  // Claimed at the call rather than when the task first runs, which may come later: the newest call wins.
  const int generation = ++_timerGeneration;
  return CountDownTo(engine::Ref<YaldaAuthenticatePopup>(this), generation, retryTime);
}

engine::Task<> YaldaAuthenticatePopup::CountDownTo(engine::Ref<YaldaAuthenticatePopup> self, int generation,
                                                   int64_t retryTime) {
  // A countdown started as generation 1 stops being current once a later call has raised the
  // counter to 2, and also when the popup is gone.
  std::function<bool()> isCurrent = [self, generation] {
    return self.Get() && self.Get()->_timerGeneration == generation;
  };
  const bool ended =
      co_await online::PhoneCodeCountDown::Run(self.Get()->CountDown(), retryTime, std::move(isCurrent));
  // Looked up again because the popup may have been destroyed during the wait.
  YaldaAuthenticatePopup* tab = self.Get();
  // Shown again meanwhile, the tab is back at number entry: there is no number to send again.
  if (ended && tab && !tab->_phoneNumber.empty()) tab->ResendOtp();
}

void YaldaAuthenticatePopup::SubmitOtp() {
  if (*_requestInFlight) return;
  std::string code = online::NormalizeTypedDigits(TypedText());
  if (code.empty()) {
    SendError(kEnterCode);
    return;
  }
  // Cannot be null, since the flag was tested above and nothing has been awaited since. Taking the
  // slot before the spawn also turns away a second tap that comes before VerifyCode first runs.
  auto slot = TakeRequestSlot();
  // The server reads the number from the request's UserId.
  engine::Spawn(VerifyCode(engine::Ref<YaldaAuthenticatePopup>(this), std::move(slot),
                           online::VarificationRequestModel{_phoneNumber, std::move(code)}));
}

// Spawned without the popup as owner, and it goes through self for the popup after each wait, so
// an account change that has begun can finish when the popup is gone. The slot is a parameter in
// order to live as long as the coroutine.
engine::Task<> YaldaAuthenticatePopup::VerifyCode(engine::Ref<YaldaAuthenticatePopup> self,
                                                  std::shared_ptr<void> slot,
                                                  online::VarificationRequestModel request) {
  try {
    online::VarifiedLinkAccountModel answer =
        co_await Procedures().VarifyPhoneNumberToSetAccountData(request);
    if (!answer.Result) {
      // A refusal has two meanings: without a phone number in the answer the code was wrong, and
      // with one the number is already registered.
      if (YaldaAuthenticatePopup* tab = self.Get())
        tab->SendError(answer.AccountData.PhoneNumber.empty()
                           ? online::AuthenticationLogic::kInvalidCode
                           : online::AuthenticationLogic::kAlreadyRegistered);
      co_return;
    }
    // An empty id would differ from this player's id below and pass for another account, so the
    // flow stops before anything is changed.
    if (answer.AccountData.UserId.empty()) throw std::runtime_error("the accepted code names no account");
    const TakeOver outcome = co_await TakeOverAccount(std::move(answer));
    YaldaAuthenticatePopup* tab = self.Get();
    if (!tab) co_return;
    if (outcome == TakeOver::Failed) tab->SendError(online::AuthenticationLogic::kNoServer);
    // The success callback belongs to Switched alone; Declined and Restored show no error and call
    // nothing.
    if (outcome == TakeOver::Switched && tab->_onSuccess) tab->_onSuccess();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Yalda verification: the code could not be checked: ") + e.what());
  }
}

// Chooses between two directions. When the number's account is another one and has a stored copy,
// that copy replaces this device's progress, but only with the player's consent. In the remaining
// cases the device's own data is set on the server.
engine::Task<YaldaAuthenticatePopup::TakeOver> YaldaAuthenticatePopup::TakeOverAccount(
    online::VarifiedLinkAccountModel answer) {
  auto session = co_await online::OnlineServices::NakamaManager()->GetSession();
  if (!session) co_return TakeOver::Failed;
  // Copied before the handler starts to work, because both of its calls need to know the account
  // the device is leaving.
  const std::string oldUserId = session->UserId();
  // What verification means to the event, written once the device is on the account (over its restored
  // copy, when there is one).
  std::function<void()> verified = [] {
    foundation::PrefManager::SaveBool(YaldaTokenGenerator::AuthenticatedToken(), true);
    online::SendToGameAnalyticsAndFirebase(kSuccessEvent);
  };
  online::UserDataHandler handler;
  // A number attached to the guest's own account brings no other progress to weigh.
  if (answer.AccountData.UserId != foundation::FoundationServices::DataManager()->PlayerUniqueId()) {
    std::optional<bool> hasCopy = co_await handler.AccountHasCopy(answer.AccountData);
    // No value means the question could not be answered. Treating that as no copy could overwrite
    // progress the account really has.
    if (!hasCopy) co_return TakeOver::Failed;
    if (*hasCopy) {
      // The account's own progress is never overwritten unasked: it replaces this device's, or nothing
      // changes.
      if (!co_await AskToRestoreAccount()) co_return TakeOver::Declined;
      const bool restored = co_await handler.GetUserDataFromServer(oldUserId, std::move(answer), verified);
      co_return restored ? TakeOver::Restored : TakeOver::Failed;
    }
  }
  // Reached for the guest's own account and for another account without a copy. The answer is
  // still whole here, since the branch that moved it has returned.
  const bool switched = co_await handler.SetUserDataOnServer(oldUserId, std::move(answer), verified);
  co_return switched ? TakeOver::Switched : TakeOver::Failed;
}

engine::Task<bool> YaldaAuthenticatePopup::AskToRestoreAccount() {
  // Shared with the popup's callbacks, which may outlive this coroutine, so the source exists for
  // as long as one of them can still set a result.
  auto answer = std::make_shared<engine::CompletionSource<bool>>();
  auto* question =
      foundation::FoundationServices::PopupManager()->ShowPopupByForce<foundation::YesNoPopup>("YesNoPopup");
  // Without a question there is no consent, so the answer is no and neither side's progress is
  // replaced.
  if (!question) co_return false;
  foundation::YesNoPopupData data;
  data.Title = "حساب این شماره";
  data.Message =
      "این شماره حسابی با پیشرفت خودش دارد. با ورود به آن، پیشرفت این دستگاه جای خود را به "
      "پیشرفت آن حساب می‌دهد. وارد می‌شوی؟";
  data.SubmitButtonTitle = "تایید";
  data.CancelButtonTitle = "رد";
  data.OnSubmit = [answer] { answer->SetResult(true); };
  data.OnCancel = [answer] { answer->SetResult(false); };
  question->Setup(data);
  // Closed any other way, the question counts as declined.
  question->OnClose = [answer] { answer->SetResult(false); };
  co_return co_await answer->Task();
}

void YaldaAuthenticatePopup::SendError(const std::string& message) {
  foundation::AnimatedError::ShowOnce(_errorObject, errorParent.Get(), message);
}

// The info popup is an extra: a failure to show it ends in the log and leaves the verification as
// it was.
void YaldaAuthenticatePopup::ShowInfoPopup() {
  try {
    foundation::FoundationServices::PopupManager()->ShowPopupByForce<foundation::BasePopupController>(
        kInfoPopupKey);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("The Yalda info popup cannot be shown: ") + e.what());
  }
}

// Hides nothing itself; closing is left to the callback given in Setup, and without one the tap
// has no effect.
void YaldaAuthenticatePopup::ClosePopup() {
  if (_onClose) _onClose();
}

}  // namespace live_ops
