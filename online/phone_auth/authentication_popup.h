#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/popups/base_popup_controller.h"
#include "online/nakama/nakama_authentication_manager.h"
#include "online/phone_auth/phone_code_count_down.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace online {

class AuthenticationLogic;
class AccountStateView;

// Where the player types a phone number, then the one-time code sent to it, with the count-down to the
// time a new code may be asked for. Popup key "AuthenticationPopup". The server calls are the flow's
// (AuthenticationLogic); the popup shows their outcome.
class AuthenticationPopup : public foundation::BasePopupController {
 public:
  static constexpr const char* kPopupKey = "AuthenticationPopup";

  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> submitButton;
  // Its placeholder label says what to type.
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Text> submitButtonTitle;
  engine::Ref<engine::GameObject> timerHolder;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::GameObject> givenPhoneNumberHolder;
  engine::Ref<engine::Text> givenPhoneNumber;
  engine::Ref<engine::RectTransform> errorParent;
  engine::Ref<engine::Button> editPhoneNumberButton;
  engine::Ref<engine::Image> editPhoneNumberButtonDarkCover;

  void Setup(AccountStateView* accountStateView);

  void SetupToGetPhoneNumber();
  void SubmitPhoneNumber();
  void SetupToGetOtp(const SmsVarifyRequestResultModel& answer);
  void SubmitOtp(const std::string& phoneNumber);
  // Counts down to `retryTicks` (100-ns ticks on the server clock); a later count-down replaces it.
  engine::Task<> SetupTimer(int64_t retryTicks);
  // One second of the count-down; the server time it read.
  engine::Task<int64_t> CalculateTime(int64_t retryTicks, int64_t totalTicks);
  void ResendOtp();
  // A toast under errorParent; dropped while the previous one is still on screen.
  void SendError(const std::string& message);
  void UpdateSettingU();
  void ClosePopup();

  // --- what the current step is, for tests ---
  const std::string& givenNumber() const { return _givenNumber; }
  bool hasLiveError() const { return _errorObject.Get() != nullptr; }

 protected:
  void OnEnable() override;

 private:
  std::string TypedText() const;
  void SetTypedText(const std::string& text);
  void SetPlaceholder(const std::string& text);
  void SetSubmitAction(std::function<void()> action);
  PhoneCodeCountDown CountDown() const;
  std::shared_ptr<AuthenticationLogic> Logic() const;

  std::function<void()> _onClose;
  std::function<void()> _onSuccess;
  engine::Ref<engine::GameObject> _errorObject;
  engine::Ref<AccountStateView> _accountStateView;
  // The number the last code went to, as the server named it: what a resend and the code go back with.
  std::string _givenNumber;
  int _timerGeneration = 0;
};

}  // namespace online
