#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "online/nakama/nakama_authentication_manager.h"
#include "online/phone_auth/phone_code_count_down.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace live_ops {

// The seasonal event's verification tab, a child of the event popup: the player's mobile number, then
// the one-time code the server sent to it, with the wait until a new code may be asked for. On an
// accepted code this device moves onto the number's account and the tab reports success.
//
// One request at a time: taps on send, resend or submit while one is under way do nothing.
class YaldaAuthenticatePopup : public engine::Component {
 public:
  static constexpr const char* kEnterNumber = "تلفن خود را وارد کنید";
  static constexpr const char* kEnterCode = "کد یکبار مصرف را وارد کنید";
  static constexpr const char* kWeakInternet = "اینترنت ضعیف است. لطفا دوباره امتحان کنید.";
  static constexpr float kSendTimeLimit = 1.0f;
  static constexpr const char* kInfoPopupKey = "YaldaInfoPopup";
  static constexpr const char* kSuccessEvent = "yld_auth_successful";

  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> submitButton;
  engine::Ref<engine::Text> submitButtonTitle;
  // Its placeholder label says what to type.
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Button> infoButton;
  engine::Ref<engine::Button> editPhoneNumberButton;
  engine::Ref<engine::Image> editPhoneNumberButtonDarkCover;
  engine::Ref<engine::GameObject> timerHolder;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::GameObject> givenPhoneNumberHolder;
  engine::Ref<engine::Text> givenPhoneNumber;
  engine::Ref<engine::RectTransform> errorParent;

  // What closes the event popup, and what it does once the player is verified.
  void Setup(std::function<void()> onClose, std::function<void()> onSuccess);

  void SetupToGetPhoneNumber();
  void SetupToGetOtp();
  void ResendOtp();
  void SubmitPhoneNumber();
  engine::Task<> TryToSendPhoneNumberVerification(online::PhoneNumberCheck check);
  engine::Task<> SendPhoneNumberVerification(online::PhoneNumberCheck check);
  // Counts down to `retryTime` (ticks on the server clock); a later count-down replaces it.
  engine::Task<> SetupTimer(int64_t retryTime);
  void SubmitOtp();
  // A line under errorParent; dropped while the previous one is still on screen.
  void SendError(const std::string& message);
  void ShowInfoPopup();
  void ClosePopup();

  // --- the current step, for tests ---
  const std::string& phoneNumber() const { return _phoneNumber; }
  bool requestInFlight() const { return *_requestInFlight; }

 protected:
  void OnEnable() override;

 private:
  // How taking the account over ended.
  enum class TakeOver { Switched, Restored, Declined, Failed };

  std::string TypedText() const;
  void SetTypedText(const std::string& text);
  void SetPlaceholder(const std::string& text);
  void SetSubmitAction(std::function<void()> action);
  // The request slot, or none while a request holds it.
  std::shared_ptr<void> TakeRequestSlot();
  online::PhoneCodeCountDown CountDown() const;

  static engine::Task<> CountDownTo(engine::Ref<YaldaAuthenticatePopup> self, int generation,
                                    int64_t retryTime);
  // These run unowned: a device half moved onto an account must finish the move even when the tab goes.
  static engine::Task<> VerifyCode(engine::Ref<YaldaAuthenticatePopup> self, std::shared_ptr<void> slot,
                                   online::VarificationRequestModel request);
  static engine::Task<TakeOver> TakeOverAccount(online::VarifiedLinkAccountModel answer);
  static engine::Task<bool> AskToRestoreAccount();

  std::function<void()> _onClose;
  std::function<void()> _onSuccess;
  engine::Ref<engine::GameObject> _errorObject;
  std::string _phoneNumber;
  // Shared with the flows under way, which may outlive the tab.
  std::shared_ptr<bool> _requestInFlight = std::make_shared<bool>(false);
  int _timerGeneration = 0;
};

}  // namespace live_ops
