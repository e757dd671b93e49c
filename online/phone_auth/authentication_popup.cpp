/*
 * Leads the player through three steps with one input field and one submit button: enter a number,
 * enter the code, ask for a new code. Each step sets its own labels and submit action. Typed text
 * is normalised and checked here, then handed to AuthenticationLogic, whose answer comes back
 * through SetupTimer and SetupToGetOtp. When the count-down ends, ResendOtp sets up the third
 * step. The number named by the server is kept for that resend, and a generation counter tells a
 * running count-down whether it is still the latest.
 */
#include "online/phone_auth/authentication_popup.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/popups/animated_error.h"
#include "foundation/services/foundation_services.h"
#include "online/phone_auth/account_state_view.h"
#include "online/phone_auth/authentication_logic.h"
#include "online/phone_auth/phone_authentication_container.h"
#include "online/phone_auth/phone_code_count_down.h"
#include "online/phone_auth/phone_code_form.h"
#include "online/services/online_services.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

namespace online {
namespace {

using namespace phone_form;

constexpr const char* kEnterNumber = "تلفن خود را وارد کنید";
constexpr const char* kEnterCode = "کد یکبار مصرف را وارد کنید";

}  // namespace

void AuthenticationPopup::Setup(AccountStateView* accountStateView) {
  _accountStateView = accountStateView;
}

void AuthenticationPopup::OnEnable() {
  // The click handlers hold a Ref and test it, so a click that arrives after the popup is gone
  // does nothing.
  engine::Ref<AuthenticationPopup> self(this);
  OnClick(closeButton, [self] {
    if (AuthenticationPopup* popup = self.Get()) popup->ClosePopup();
  });
  OnClick(editPhoneNumberButton, [self] {
    if (AuthenticationPopup* popup = self.Get()) popup->SetupToGetPhoneNumber();
  });
  // Each enabling starts over at the number step with an empty field and no timer showing.
  SetTypedText("");
  SetActive(timerHolder, false);
  SetupToGetPhoneNumber();
}

std::string AuthenticationPopup::TypedText() const {
  return phone_form::TypedText(inputField);
}

void AuthenticationPopup::SetTypedText(const std::string& text) {
  phone_form::SetTypedText(inputField, text);
}

void AuthenticationPopup::SetPlaceholder(const std::string& text) {
  phone_form::SetPlaceholder(inputField, text);
}

void AuthenticationPopup::SetSubmitAction(std::function<void()> action) {
  phone_form::SetSubmitAction(submitButton, this, std::move(action));
}

std::shared_ptr<AuthenticationLogic> AuthenticationPopup::Logic() const {
  auto& container = OnlineServices::PhoneAuthenticationContainer();
  return container ? container->AuthenticationLogic : nullptr;
}

void AuthenticationPopup::SetupToGetPhoneNumber() {
  SetActive(timerHolder, false);
  SetActive(givenPhoneNumberHolder, false);
  SetPlaceholder("وارد کردن شماره");
  SetText(submitButtonTitle, "ارسال کد تایید");
  engine::Ref<AuthenticationPopup> self(this);
  SetSubmitAction([self] { self.Get()->SubmitPhoneNumber(); });
}

void AuthenticationPopup::SubmitPhoneNumber() {
  std::string number = NormalizeTypedDigits(TypedText());
  if (number.empty()) {
    SendError(kEnterNumber);
    return;
  }
  // Only a leading '+' is left out of the count, and the scan starts right after it. "+1234567"
  // has 7 digits and passes; "12+34567" counts as 8, but the scan from index 0 finds the '+' and
  // refuses it.
  const size_t digits = number.size() - (number.front() == '+' ? 1 : 0);
  if (digits < 7 || digits > 15 ||
      number.find_first_not_of("0123456789", number.size() - digits) != std::string::npos) {
    SendError(AuthenticationLogic::kInvalidNumber);
    return;
  }
  if (auto logic = Logic())
    engine::Spawn(logic->TryToSendPhoneNumberVerification(PhoneNumberCheck{number, number}));
}

void AuthenticationPopup::SetupToGetOtp(const SmsVarifyRequestResultModel& answer) {
  SetTypedText("");
  SetText(submitButtonTitle, "تایید");
  SetActive(timerHolder, true);
  SetActive(givenPhoneNumberHolder, true);
  _givenNumber = answer.VarifyModel.PhoneNumber;
  SetText(givenPhoneNumber, _givenNumber);
  SetPlaceholder("وارد کردن کد");
  engine::Ref<AuthenticationPopup> self(this);
  // The action carries its own copy, so the code is submitted with the number it was sent to even
  // if _givenNumber changes later.
  std::string number = _givenNumber;
  SetSubmitAction([self, number] { self.Get()->SubmitOtp(number); });
}

void AuthenticationPopup::SubmitOtp(const std::string& phoneNumber) {
  std::string code = NormalizeTypedDigits(TypedText());
  if (code.empty()) {
    SendError(kEnterCode);
    return;
  }
  if (auto logic = Logic()) logic->TryToSubmitOtp(VarificationRequestModel{phoneNumber, code});
}

PhoneCodeCountDown AuthenticationPopup::CountDown() const {
  return {editPhoneNumberButton, editPhoneNumberButtonDarkCover, timerHolder, timerText};
}

engine::Task<> AuthenticationPopup::SetupTimer(int64_t retryTicks) {
  // Starting a count-down makes the earlier ones stale: if the first holds generation 1 and a
  // second raises the counter to 2, the first fails its next check and ends without touching the
  // controls.
  int generation = ++_timerGeneration;
  engine::Ref<AuthenticationPopup> self(this);
  // A newer code's count-down takes over.
  std::function<bool()> isCurrent = [self, generation] {
    return self.Get() && self.Get()->_timerGeneration == generation;
  };
  // Run gives true only past a last isCurrent check, which also tests that the popup still lives.
  // A superseded count-down gives false and must not switch the button to resending.
  if (co_await PhoneCodeCountDown::Run(CountDown(), retryTicks, std::move(isCurrent))) ResendOtp();
}

engine::Task<int64_t> AuthenticationPopup::CalculateTime(int64_t retryTicks, int64_t totalTicks) {
  co_return co_await PhoneCodeCountDown::Tick(CountDown(), retryTicks, totalTicks);
}

// Sends nothing itself: it turns the submit button into the resend button, and the request goes
// out on the tap.
void AuthenticationPopup::ResendOtp() {
  SetText(submitButtonTitle, "ارسال مجدد");
  SetActive(timerHolder, false);
  engine::Ref<AuthenticationPopup> self(this);
  SetSubmitAction([self] {
    AuthenticationPopup* popup = self.Get();
    auto logic = popup->Logic();
    if (!logic || popup->_givenNumber.empty()) return;
    // Built at the tap, so it uses the number from the latest server answer.
    PhoneNumberCheck request{foundation::FoundationServices::DataManager()->PlayerUniqueId(),
                             popup->_givenNumber};
    engine::Spawn(logic->ResendOtp(request));
  });
}

void AuthenticationPopup::SendError(const std::string& message) {
  foundation::AnimatedError::ShowOnce(_errorObject, errorParent.Get(), message);
}

void AuthenticationPopup::UpdateSettingU() {
  // The page may be gone before the popup, in which case there is nothing to refresh.
  if (AccountStateView* tab = _accountStateView.Get()) tab->UpdateUi();
}

void AuthenticationPopup::ClosePopup() {
  if (_onClose) _onClose();
  Close();
}

}  // namespace online
