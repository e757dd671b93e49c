/*
 * Runs the game server's account procedures as Nakama RPCs. Each public method gives Call a
 * procedure name and a request; Call serializes the request, sends it and parses the answer into
 * the type the method names. An empty result then becomes a failure value: a default model, whose
 * Result is false, or kFailedStatus.
 */
#include "online/nakama/nakama_authentication_manager.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "online/nakama/nakama_manager.h"
#include "platform/engine/log.h"

namespace online {

// The template's body is visible only in this source file, so the methods that use it have to be
// defined here too.
template <class Answer, class Request>
engine::Task<std::optional<Answer>> NakamaAuthenticationManager::Call(std::string procedure,
                                                                      Request request) {
  // Keeps the gateway alive across the awaits. Unlike weak_from_this, shared_from_this throws
  // std::bad_weak_ptr if no shared_ptr owns the gateway.
  auto keep = _gateway.shared_from_this();
  auto client = co_await _gateway.GetClient();
  auto session = co_await _gateway.GetSession();
  std::string payload = foundation::JsonSerializationUtility::Serialize(request);
  try {
    if (!client) throw std::runtime_error("no server client");
    auto answer = co_await client->Rpc(session, procedure, payload);
    auto parsed = foundation::JsonSerializationUtility::Deserialize<Answer>(answer.payload);
    // An answer that yields no record joins the error path, so a non-empty result always holds a
    // parsed answer.
    if (!parsed) throw std::runtime_error("empty answer");
    co_return parsed;
  } catch (const std::exception& e) {
    engine::Debug::LogError("RPC Error " + procedure + ": " + e.what());
  }
  co_return std::nullopt;
}

engine::Task<SmsVarifyRequestResultModel> NakamaAuthenticationManager::SendPhoneNumberVerification(
    PhoneNumberCheck request) {
  // The name goes to the server exactly as spelt, so changing the spelling here alone would ask
  // for a different procedure.
  auto answer =
      co_await Call<SmsVarifyRequestResultModel>("send-phone-number-varification", std::move(request));
  co_return answer.value_or(SmsVarifyRequestResultModel{});
}

engine::Task<VarifiedLinkAccountModel> NakamaAuthenticationManager::VarifyPhoneNumberToSetAccountData(
    VarificationRequestModel request) {
  auto answer = co_await Call<VarifiedLinkAccountModel>("varify-phoneNumber-and-set-number-to-account-data",
                                                        std::move(request));
  co_return answer.value_or(VarifiedLinkAccountModel{});
}

engine::Task<VarifiedLinkAccountModel> NakamaAuthenticationManager::VarifyPhoneNumberToGetAccountData(
    VarificationRequestModel request) {
  auto answer =
      co_await Call<VarifiedLinkAccountModel>("varify-phoneNumber-and-get-account-data", std::move(request));
  co_return answer.value_or(VarifiedLinkAccountModel{});
}

engine::Task<VarifiedLinkAccountModel> NakamaAuthenticationManager::IsPhoneNumberUsed(
    PhoneNumberCheck request) {
  auto answer = co_await Call<VarifiedLinkAccountModel>("Is_used_number", std::move(request));
  co_return answer.value_or(VarifiedLinkAccountModel{});
}

engine::Task<int> NakamaAuthenticationManager::TransferReferralData(TransferReferralDataModel request) {
  auto answer = co_await Call<TransferReferralDataResponse>("transfer_referral_model", std::move(request));
  // The server's status passes through unchanged; a 400 can therefore be its own answer or a call
  // that failed, and only the latter leaves an error line in Call.
  co_return answer ? answer->status : kFailedStatus;
}

engine::Task<int> NakamaAuthenticationManager::DeleteAccount(DeleteAccountRequestModel request) {
  auto answer = co_await Call<DeleteAccountResponse>("delete_account", std::move(request));
  co_return answer ? answer->status : kFailedStatus;
}

}  // namespace online
