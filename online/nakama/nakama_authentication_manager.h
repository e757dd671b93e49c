#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/utils/json_serialization_utility.h"
#include "platform/engine/task.h"

namespace online {

class NakamaManager;

struct PhoneNumberCheck {
  std::string UserId;
  std::string PhoneNumber;
};
KASHI_JSON_RECORD(PhoneNumberCheck, UserId, PhoneNumber)

struct SmsVarifyModel {
  std::string UserId;
  std::string PhoneNumber;
  // Whole seconds from year one on the server's clock; a new code may be asked for from then on.
  int64_t RetryTime = 0;
};
KASHI_JSON_RECORD(SmsVarifyModel, UserId, PhoneNumber, RetryTime)

// A nested record the answer lacks reads as one whose members all have their defaults, so readers never
// have to tell "absent" from "empty".
struct SmsVarifyRequestResultModel {
  bool Result = false;
  SmsVarifyModel VarifyModel;
};
KASHI_JSON_RECORD(SmsVarifyRequestResultModel, Result, VarifyModel)

struct VarificationRequestModel {
  // The phone number, despite the member's name: the server reads it from here.
  std::string UserId;
  std::string Code;
};
KASHI_JSON_RECORD(VarificationRequestModel, UserId, Code)

struct LinkedAccountModel {
  std::string UserId;
  std::string PhoneNumber;
  std::string Email;
};
KASHI_JSON_RECORD(LinkedAccountModel, UserId, PhoneNumber, Email)

struct VarifiedLinkAccountModel {
  bool Result = false;
  LinkedAccountModel AccountData;
};
KASHI_JSON_RECORD(VarifiedLinkAccountModel, Result, AccountData)

struct TransferReferralDataModel {
  std::string oldPlayerId;
  std::string newPlayerId;
};
KASHI_JSON_RECORD(TransferReferralDataModel, oldPlayerId, newPlayerId)

struct TransferReferralDataResponse {
  int status = 0;
  std::string message;
  std::string data;
};
KASHI_JSON_RECORD(TransferReferralDataResponse, status, message, data)

struct DeleteAccountRequestModel {
  std::string playerId;
};
KASHI_JSON_RECORD(DeleteAccountRequestModel, playerId)

struct DeleteAccountResponse {
  int status = 0;
  std::string message;
};
KASHI_JSON_RECORD(DeleteAccountResponse, status, message)

// The phone-account procedures of the game server. Stateless, so calls may overlap. A failed call
// (refused by the server, an answer that is not the record) is logged and yields the failure result;
// failing to reach a client or a session fails the task instead, for the caller to handle. Requests are
// never logged: they carry phone numbers and one-time codes.
class NakamaAuthenticationManager {
 public:
  static constexpr int kFailedStatus = 400;

  explicit NakamaAuthenticationManager(NakamaManager& gateway) : _gateway(gateway) {}

  engine::Task<SmsVarifyRequestResultModel> SendPhoneNumberVerification(PhoneNumberCheck request);
  engine::Task<VarifiedLinkAccountModel> VarifyPhoneNumberToSetAccountData(VarificationRequestModel request);
  engine::Task<VarifiedLinkAccountModel> VarifyPhoneNumberToGetAccountData(VarificationRequestModel request);
  engine::Task<VarifiedLinkAccountModel> IsPhoneNumberUsed(PhoneNumberCheck request);
  engine::Task<int> TransferReferralData(TransferReferralDataModel request);
  engine::Task<int> DeleteAccount(DeleteAccountRequestModel request);

 private:
  // The call of one procedure; the result is empty after a logged failure.
  template <class Answer, class Request>
  engine::Task<std::optional<Answer>> Call(std::string procedure, Request request);

  NakamaManager& _gateway;
};

}  // namespace online
