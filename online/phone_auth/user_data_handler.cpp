#include "online/phone_auth/user_data_handler.h"

#include <exception>
#include <memory>

#include "foundation/backup/back_up_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "online/nakama/nakama_manager.h"
#include "online/phone_auth/authenticate_pref_hadnler.h"
#include "online/recovery/game_recovery_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"

namespace online {
namespace {

constexpr float kLoginTimeOut = 2.5f;

}  // namespace

engine::Task<bool> UserDataHandler::SwitchAccount(std::string oldUserId, LinkedAccountModel account) {
  auto data = foundation::FoundationServices::DataManager();
  auto gateway = OnlineServices::NakamaManager();
  std::string oldUniqueId = data->PlayerUniqueId();
  std::string oldPhoneNumber = data->PlayerPhoneNumber();
  data->SetPlayerPhoneNumber(account.PhoneNumber);
  data->SetPlayerUniqueId(account.UserId);
  co_await gateway->Authenticate(kLoginTimeOut);
  // A failed login leaves the guest's session in place; going on would retire the guest as if it were
  // the account left behind.
  const auto& session = gateway->session();
  if (!session || session->UserId().empty() || session->UserId() == oldUserId) {
    data->SetPlayerUniqueId(oldUniqueId);
    data->SetPlayerPhoneNumber(oldPhoneNumber);
    engine::Debug::LogError("Phone account: the login into the verified account failed");
    co_return false;
  }
  AuthenticatePrefHadnler::SaveBool(AuthenticatePrefHadnler::PhoneAuthenticatedToken(), true);
  co_return true;
}

engine::Task<bool> UserDataHandler::SetUserDataOnServer(std::string oldUserId,
                                                        VarifiedLinkAccountModel answer) {
  bool switched = co_await SwitchAccount(oldUserId, answer.AccountData);
  if (!switched) co_return false;
  co_await TryToTransferOldData(oldUserId);
  co_await DeleteGussetAccount(oldUserId);
  co_await BackupAllData();
  co_return true;
}

engine::Task<bool> UserDataHandler::GetUserDataFromServer(std::string oldUserId,
                                                          VarifiedLinkAccountModel answer) {
  bool switched = co_await SwitchAccount(oldUserId, answer.AccountData);
  if (!switched) co_return false;
  if (auto recovery = OnlineServices::GameRecoveryManager())
    engine::Spawn(recovery->RecoverData());
  else
    engine::Debug::LogError("Phone account: no recovery manager to restore the account's copy");
  co_return true;
}

engine::Task<> UserDataHandler::TryToTransferOldData(std::string oldUserId) {
  auto gateway = OnlineServices::NakamaManager();
  auto session = co_await gateway->GetSession();
  std::string newUserId = session ? session->UserId() : std::string();
  gateway->ChangeDisplayName(foundation::FoundationServices::DataManager()->PlayerName());
  TransferReferralDataModel request{oldUserId, newUserId};
  co_await gateway->NakamaAuthenticationManager->TransferReferralData(request);
}

engine::Task<> UserDataHandler::DeleteGussetAccount(std::string oldUserId) {
  auto gateway = OnlineServices::NakamaManager();
  DeleteAccountRequestModel request{oldUserId};
  co_await gateway->NakamaAuthenticationManager->DeleteAccount(request);
}

engine::Task<> UserDataHandler::BackupAllData() {
  auto data = foundation::FoundationServices::DataManager();
  try {
    co_await data->BackUpManager->BackupAllLocalData();
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("Phone account: backup after the link failed: ") + e.what());
  }
}

}  // namespace online
