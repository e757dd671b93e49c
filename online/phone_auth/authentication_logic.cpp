/*
 * Runs the phone-account flow as coroutines. A code request ends by starting the popup's
 * count-down and switching it to code entry. A submitted code first resumes a link left pending
 * for that number; otherwise the server is asked whether the number is used, which picks log-in or
 * link. Both paths meet in CheckTheVerificationResult, which changes the account under a loading
 * popup and closes the account popup only on success. Sending and submitting share one request
 * slot, and the popup is looked up afresh after a wait because it may have closed meanwhile.
 */
#include "online/phone_auth/authentication_logic.h"

#include <exception>

#include "foundation/player_data/data_manager.h"
#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/yes_no_popup.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/rtl_utils.h"
#include "online/nakama/nakama_manager.h"
#include "online/phone_auth/authentication_popup.h"
#include "online/phone_auth/phone_authentication_container.h"
#include "online/recovery/game_recovery_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace online {
namespace {

// Converts the server's RetryTime to the 100-ns ticks SetupTimer counts in: 3 becomes 30,000,000.
constexpr int64_t kTicksPerSecond = 10'000'000;

bool IsDroppedCodePoint(char32_t c) {
  switch (c) {
    case U' ':
    case U'\t':
    case U'\r':
    case U'\n':
    case 0x00A0:  // no-break space
    case 0x061C:  // Arabic letter mark
    case 0x200C:  // zero-width non-joiner, which Persian keyboards type
    case 0x200E:
    case 0x200F:
      return true;
    default:
      // The bidirectional embedding, override and isolate controls, which are invisible and can
      // come along with pasted text.
      return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  }
}

// UTF-8 code points, one at a time; a malformed byte counts as a code point of its own.
template <class Visit>
void ForEachCodePoint(std::string_view text, Visit visit) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // A sequence cut off by the end of the text is read as single bytes, which keeps the reads
    // below inside the buffer.
    if (i + length > text.size()) length = 1;
    // The mask strips the length bits from the lead byte, then each following byte adds six bits.
    // For the bytes D9 A3 the length is 2, D9 & 1F gives 19, and (19 << 6) | 23 gives U+0663, the
    // Arabic-Indic digit three.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    visit(c, text.substr(i, length));
    i += length;
  }
}

}  // namespace

// Arabic-Indic digits become ASCII by their offset in the loop, so U+0663 gives '3'; Persian
// digits pass through as bytes and are converted by the last call. Letters and signs such as '-'
// survive, so the caller still has to check the result.
std::string NormalizeTypedDigits(std::string_view typed) {
  std::string kept;
  ForEachCodePoint(typed, [&](char32_t c, std::string_view bytes) {
    if (IsDroppedCodePoint(c)) return;
    // Arabic-Indic digits come from Arabic keyboard layouts, Persian ones from Persian layouts.
    if (c >= 0x0660 && c <= 0x0669)
      kept.push_back(char('0' + (c - 0x0660)));
    else
      kept.append(bytes);
  });
  return foundation::RtlUtils::ConvertPersianDigitToEnglishDigit(kept);
}

std::shared_ptr<void> AuthenticationLogic::TakeRequestSlot() {
  if (_requestInFlight) return nullptr;
  _requestInFlight = true;
  std::weak_ptr<AuthenticationLogic> weak = weak_from_this();
  // This pointer owns no memory and exists for its deleter, which frees the slot when the last
  // copy goes, whether by return or by exception. It holds `this` so that a taken slot tests as
  // non-null, and the weak pointer keeps the deleter off a logic object that is already gone.
  return std::shared_ptr<void>(static_cast<void*>(this), [weak](void*) {
    if (auto self = weak.lock()) self->_requestInFlight = false;
  });
}

// Null when there is no container or the popup is gone, so callers test the result each time and
// do not keep it across a wait.
AuthenticationPopup* AuthenticationLogic::Popup() {
  auto& container = OnlineServices::PhoneAuthenticationContainer();
  return container ? container->AuthenticationPopup.Get() : nullptr;
}

void AuthenticationLogic::Toast(const std::string& message) {
  if (AuthenticationPopup* popup = Popup()) popup->SendError(message);
}

engine::Task<> AuthenticationLogic::TryToSendPhoneNumberVerification(PhoneNumberCheck request) {
  // Keeps the logic alive across the waits, which requires it to be owned by a shared_ptr, as the
  // container does. It is declared before the slot so that the slot is released first.
  auto keep = shared_from_this();
  auto slot = TakeRequestSlot();
  if (!slot) co_return;
  try {
    co_await SendPhoneNumberVerification(std::move(request));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Phone verification could not be sent: ") + e.what());
    Toast(kNoServer);
  }
}

// Takes no slot and catches nothing itself; TryToSendPhoneNumberVerification supplies both, so a
// direct call goes without them.
engine::Task<> AuthenticationLogic::SendPhoneNumberVerification(PhoneNumberCheck request) {
  auto keep = shared_from_this();
  auto gateway = OnlineServices::NakamaManager();
  SmsVarifyRequestResultModel answer =
      co_await gateway->NakamaAuthenticationManager->SendPhoneNumberVerification(std::move(request));
  if (!answer.Result) {
    Toast(kSendFailed);
    co_return;
  }
  if (AuthenticationPopup* popup = Popup()) {
    // Spawned and not awaited: the caller holds the request slot until this method returns, so
    // waiting here would block the code submission for the whole count-down.
    engine::Spawn(popup, popup->SetupTimer(answer.VarifyModel.RetryTime * kTicksPerSecond));
    popup->SetupToGetOtp(answer);
  }
}

engine::Task<> AuthenticationLogic::ResendOtp(PhoneNumberCheck request) {
  co_await TryToSendPhoneNumberVerification(std::move(request));
}

void AuthenticationLogic::TryToSubmitOtp(VarificationRequestModel request) {
  engine::Spawn(SubmitOtp(std::move(request)));
}

engine::Task<> AuthenticationLogic::SubmitOtp(VarificationRequestModel request) {
  auto keep = shared_from_this();
  auto slot = TakeRequestSlot();
  if (!slot) co_return;
  try {
    // Must come before the used check: once the number is on its account it could count as used,
    // and the log-in path would be taken instead of finishing the link.
    if (auto pending = UserDataHandler::PendingLinkFor(request.UserId)) {
      // The number is on its account already: the link goes on from the login that failed last time.
      std::function<engine::Task<bool>()> onSuccess = [this, link = *pending] {
        return OnSetAccountDataSuccess(link.oldUserId, link.answer);
      };
      co_await CheckTheVerificationResult(pending->answer, std::move(onSuccess));
      co_return;
    }
    bool used = co_await IsPhoneNumberUsed(request);
    auto session = co_await OnlineServices::NakamaManager()->GetSession();
    if (!session) throw std::runtime_error("no session");
    // Read before the verify call and passed on by value, so both paths work with the user id the
    // session had at this point.
    std::string oldUserId = session->UserId();
    if (used)
      co_await VarifyPhoneNumberToGetAccountData(std::move(request), oldUserId);
    else
      co_await VarifyPhoneNumberToSetAccountData(std::move(request), oldUserId);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Phone account: could not choose between link and log-in: ") +
                            e.what());
  }
}

engine::Task<bool> AuthenticationLogic::IsPhoneNumberUsed(VarificationRequestModel request) {
  auto keep = shared_from_this();
  // UserId carries the phone number here, as the popup's SubmitOtp fills it in.
  PhoneNumberCheck check{foundation::FoundationServices::DataManager()->PlayerUniqueId(), request.UserId};
  auto gateway = OnlineServices::NakamaManager();
  VarifiedLinkAccountModel answer = co_await gateway->NakamaAuthenticationManager->IsPhoneNumberUsed(check);
  co_return answer.Result;
}

engine::Task<> AuthenticationLogic::VarifyPhoneNumberToSetAccountData(VarificationRequestModel request,
                                                                      std::string oldUserId) {
  auto keep = shared_from_this();
  try {
    auto gateway = OnlineServices::NakamaManager();
    // Copied before the request is moved into the call, since the pending link is looked up by
    // this number.
    const std::string number = request.UserId;
    VarifiedLinkAccountModel answer =
        co_await gateway->NakamaAuthenticationManager->VarifyPhoneNumberToSetAccountData(std::move(request));
    // Kept before the takeover starts, so if that fails the next submit for this number finds the
    // link. An answer without a user id cannot be resumed and is not kept.
    if (answer.Result && !answer.AccountData.UserId.empty())
      UserDataHandler::KeepPendingLink({number, oldUserId, answer});
    // The raw `this` stays valid because `keep` lives in this coroutine until the awaited check
    // returns.
    std::function<engine::Task<bool>()> onSuccess = [this, oldUserId, answer] {
      return OnSetAccountDataSuccess(oldUserId, answer);
    };
    co_await CheckTheVerificationResult(answer, std::move(onSuccess));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Phone account link failed: ") + e.what());
  }
}

engine::Task<> AuthenticationLogic::VarifyPhoneNumberToGetAccountData(VarificationRequestModel request,
                                                                      std::string oldUserId) {
  auto keep = shared_from_this();
  try {
    auto gateway = OnlineServices::NakamaManager();
    VarifiedLinkAccountModel answer =
        co_await gateway->NakamaAuthenticationManager->VarifyPhoneNumberToGetAccountData(std::move(request));
    std::function<engine::Task<bool>()> onSuccess = [this, oldUserId, answer] {
      return _userDataHandler.GetUserDataFromServer(oldUserId, answer);
    };
    co_await CheckTheVerificationResult(answer, std::move(onSuccess));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Phone account log-in failed: ") + e.what());
  }
}

engine::Task<> AuthenticationLogic::CheckTheVerificationResult(
    VarifiedLinkAccountModel answer, std::function<engine::Task<bool>()> onSuccess) {
  auto keep = shared_from_this();
  if (!answer.Result) {
    // A refused answer that names a phone number means the number is taken; one without a number
    // means the code was wrong.
    Toast(answer.AccountData.PhoneNumber.empty() ? kInvalidCode : kAlreadyRegistered);
    co_return;
  }
  auto popups = foundation::FoundationServices::PopupManager();
  engine::Ref<foundation::BasePopupController> loading(
      popups->ShowPopupByForce<foundation::BasePopupController>("MiniLoadingPopup"));
  bool switched = false;
  // Caught here and not left to the caller, so that the loading popup is closed on failure too. An
  // exception then counts as not switched.
  try {
    switched = co_await onSuccess();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Phone account: taking over the account failed: ") + e.what());
  }
  if (auto* popup = loading.Get()) popup->Close();
  if (!switched) {
    // The device stays the guest it was; the player may try again or close the popup.
    Toast(kNoServer);
    co_return;
  }
  if (AuthenticationPopup* popup = Popup()) popup->Close();
}

engine::Task<bool> AuthenticationLogic::OnSetAccountDataSuccess(std::string oldUserId,
                                                                VarifiedLinkAccountModel answer) {
  auto keep = shared_from_this();
  bool linked = co_await _userDataHandler.SetUserDataOnServer(std::move(oldUserId), std::move(answer));
  // The settings page is reached through the popup, so the refresh has to happen before
  // CheckTheVerificationResult closes it.
  if (linked)
    if (AuthenticationPopup* popup = Popup()) popup->UpdateSettingU();
  co_return linked;
}

void AuthenticationLogic::DisconnectAccount() {
  auto* question =
      foundation::FoundationServices::PopupManager()->ShowPopupByForce<foundation::YesNoPopup>("YesNoPopup");
  if (!question) return;
  foundation::YesNoPopupData data;
  data.Title = "خروج از حساب";
  data.Message = "آیا می خواهی از حسابت خارج بشی؟";
  data.SubmitButtonTitle = "تایید";
  data.CancelButtonTitle = "رد";
  // LogOut is static, so the callback captures nothing and does not depend on this object still
  // living when the player answers.
  data.OnSubmit = [] { LogOut(); };
  question->Setup(data);
}

void AuthenticationLogic::LogOut() {
  // Straight at the store: every key goes, those the registry never knew included.
  engine::PrefsStore& store = engine::World::Current().prefs();
  store.DeleteAll();
  // Flushed before the restart, so that the next start reads the emptied store.
  store.Save();
  GameRecoveryManager::RestartGame();
}

}  // namespace online
