#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "online/nakama/nakama_authentication_manager.h"
#include "online/phone_auth/user_data_handler.h"
#include "platform/engine/task.h"

namespace online {

class AuthenticationPopup;

// What the player typed, as the server wants it: Persian digits made ASCII, spaces and direction marks
// dropped, nothing reordered (the display's reordering would reverse the digits and lose a '+').
std::string NormalizeTypedDigits(std::string_view typed);

// The phone-account flow: send a code, submit it, then link the guest to the number's new account or
// log in to the account the number already has; and log out. It reaches the popup only through
// PhoneAuthenticationContainer, so a popup closed meanwhile is simply not updated.
//
// One request at a time: while a send, resend or code submission is under way, further ones are
// ignored, so repeated taps never send two codes or verify twice.
class AuthenticationLogic : public std::enable_shared_from_this<AuthenticationLogic> {
 public:
  static constexpr const char* kSendFailed = "خطا در ارسال کد یک‌بار مصرف";
  // A typed number that cannot be a phone number (7 to 15 digits, a leading + allowed) is not sent.
  static constexpr const char* kInvalidNumber = "شماره وارد شده نامعتبر است.";
  static constexpr const char* kNoServer = "اتصال با سرور امکان پذیر نیست";
  static constexpr const char* kAlreadyRegistered = "شماره موبایل قبلا ثبت شده است";
  static constexpr const char* kInvalidCode = "کد وارد شده نامعتبر است.";

  engine::Task<> TryToSendPhoneNumberVerification(PhoneNumberCheck request);
  engine::Task<> SendPhoneNumberVerification(PhoneNumberCheck request);
  engine::Task<> ResendOtp(PhoneNumberCheck request);
  // Starts the link-or-log-in decision without waiting for it.
  void TryToSubmitOtp(VarificationRequestModel request);
  engine::Task<> SubmitOtp(VarificationRequestModel request);
  engine::Task<bool> IsPhoneNumberUsed(VarificationRequestModel request);
  engine::Task<> VarifyPhoneNumberToSetAccountData(VarificationRequestModel request, std::string oldUserId);
  engine::Task<> VarifyPhoneNumberToGetAccountData(VarificationRequestModel request, std::string oldUserId);
  // Starts `onSuccess` only for an accepted answer, under the loading popup. It answers whether the
  // device now is on the account; when not, the account popup stays with a toast.
  engine::Task<> CheckTheVerificationResult(VarifiedLinkAccountModel answer,
                                            std::function<engine::Task<bool>()> onSuccess);
  engine::Task<bool> OnSetAccountDataSuccess(std::string oldUserId, VarifiedLinkAccountModel answer);

  // Asks whether to sign out; on yes erases every preference and restarts the game as a new guest.
  void DisconnectAccount();
  static void LogOut();

  bool requestInFlight() const { return _requestInFlight; }

 private:
  // The request slot, or none when a request already holds it.
  std::shared_ptr<void> TakeRequestSlot();
  static AuthenticationPopup* Popup();
  static void Toast(const std::string& message);

  UserDataHandler _userDataHandler;
  bool _requestInFlight = false;
};

}  // namespace online
