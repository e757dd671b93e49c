#include "online/phone_auth/user_data_handler.h"

#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "foundation/backup/back_up_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "online/nakama/nakama_manager.h"
#include "online/phone_auth/authenticate_pref_hadnler.h"
#include "online/recovery/game_recovery_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace online {
namespace {

constexpr float kLoginTimeOut = 2.5f;

// Whether the gateway holds a session from a login made since `before` was its session.
bool LoggedInSince(const std::shared_ptr<platform::nakama::Session>& before) {
  const auto& session = OnlineServices::NakamaManager()->session();
  return session && session != before && !session->UserId().empty();
}

}  // namespace

engine::Task<bool> UserDataHandler::SwitchAccount(LinkedAccountModel account,
                                                  const std::function<void()>& onSwitched) {
  auto data = foundation::FoundationServices::DataManager();
  auto gateway = OnlineServices::NakamaManager();
  std::string oldUniqueId = data->PlayerUniqueId();
  std::string oldPhoneNumber = data->PlayerPhoneNumber();
  auto before = gateway->session();
  data->SetPlayerPhoneNumber(account.PhoneNumber);
  data->SetPlayerUniqueId(account.UserId);
  co_await gateway->Authenticate(kLoginTimeOut);
  // A failed login leaves the guest's session in place; going on would retire the guest as if it were
  // the account left behind. A new session of the guest's own account is a login that happened: the
  // server attached the number to the account the device already has.
  if (!LoggedInSince(before)) {
    data->SetPlayerUniqueId(oldUniqueId);
    data->SetPlayerPhoneNumber(oldPhoneNumber);
    engine::Debug::LogError("Phone account: the login into the verified account failed");
    co_return false;
  }
  {
    // One commit: a kill can never leave the number signed in without what `onSwitched` records.
    foundation::PrefManager::Transaction verification;
    AuthenticatePrefHadnler::SaveBool(AuthenticatePrefHadnler::PhoneAuthenticatedToken(), true);
    if (onSwitched) onSwitched();
  }
  co_return true;
}

engine::Task<bool> UserDataHandler::SetUserDataOnServer(std::string oldUserId,
                                                        VarifiedLinkAccountModel answer,
                                                        std::function<void()> onSwitched) {
  bool switched = co_await SwitchAccount(answer.AccountData, onSwitched);
  if (!switched) co_return false;
  auto gateway = OnlineServices::NakamaManager();
  // The guest is retired only when it is another account than the one the device is now.
  if (gateway->session()->UserId() != oldUserId) {
    co_await TryToTransferOldData(oldUserId);
    co_await DeleteGussetAccount(oldUserId);
  }
  ClearPendingLink();
  co_await BackupAllData();
  co_return true;
}

engine::Task<bool> UserDataHandler::GetUserDataFromServer(std::string oldUserId,
                                                          VarifiedLinkAccountModel answer,
                                                          std::function<void()> onAdopted) {
  auto recovery = OnlineServices::GameRecoveryManager();
  if (!recovery) {
    engine::Debug::LogError("Phone account: no recovery manager to restore the account's copy");
    co_return false;
  }
  auto gateway = OnlineServices::NakamaManager();
  const LinkedAccountModel account = answer.AccountData;
  // The copy is the account's own to read, so the device logs in as the account first, but keeps the
  // guest's id until the copy is in.
  auto before = gateway->session();
  co_await gateway->Authenticate(kLoginTimeOut, account.UserId);
  if (!LoggedInSince(before) || gateway->session()->UserId() == oldUserId) {
    engine::Debug::LogError("Phone account: the login into the verified account failed");
    co_return false;
  }
  auto data = foundation::FoundationServices::DataManager();
  // Named, not a temporary of the awaited call: g++ 12 destroys such temporaries twice in a coroutine.
  std::function<void()> adopt = [data, account, onAdopted] {
    foundation::PrefManager::Transaction adoption;
    data->SetPlayerPhoneNumber(account.PhoneNumber);
    data->SetPlayerUniqueId(account.UserId);
    AuthenticatePrefHadnler::SaveBool(AuthenticatePrefHadnler::PhoneAuthenticatedToken(), true);
    if (onAdopted) onAdopted();
  };
  std::string accountUserId = gateway->session()->UserId();
  engine::Task<bool> restore = recovery->RecoverAccount(account.UserId, accountUserId, std::move(adopt));
  const bool recovered = co_await std::move(restore);
  if (recovered) co_return true;
  engine::Debug::LogWarning(
      "Phone account: the account's cloud copy could not be read; this device stays the guest");
  // Back to the guest's own session, so that nothing the guest uploads goes to the account.
  gateway->DropSession();
  co_await gateway->Authenticate(kLoginTimeOut);
  co_return false;
}

engine::Task<std::optional<bool>> UserDataHandler::AccountHasCopy(LinkedAccountModel account) {
  auto recovery = OnlineServices::GameRecoveryManager();
  if (!recovery) {
    engine::Debug::LogError("Phone account: no recovery manager to look for the account's copy");
    co_return std::nullopt;
  }
  auto gateway = OnlineServices::NakamaManager();
  auto before = gateway->session();
  co_await gateway->Authenticate(kLoginTimeOut, account.UserId);
  std::optional<bool> hasCopy;
  if (LoggedInSince(before)) {
    std::string accountUserId = gateway->session()->UserId();
    hasCopy = co_await recovery->AccountHasCopy(account.UserId, std::move(accountUserId));
  } else {
    engine::Debug::LogError("Phone account: the login into the verified account failed");
  }
  // Until the player decides, nothing the guest does may reach the account.
  gateway->DropSession();
  co_await gateway->Authenticate(kLoginTimeOut);
  co_return hasCopy;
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

void UserDataHandler::KeepPendingLink(const PendingLink& link) {
  nlohmann::json record = {{"Number", link.number},
                           {"OldUserId", link.oldUserId},
                           {"UserId", link.answer.AccountData.UserId},
                           {"PhoneNumber", link.answer.AccountData.PhoneNumber}};
  engine::PrefsStore& store = engine::World::Current().prefs();
  store.SetString(kPendingLinkKey, record.dump());
  store.Save();
}

std::optional<UserDataHandler::PendingLink> UserDataHandler::PendingLinkFor(const std::string& number) {
  const std::string text = engine::World::Current().prefs().GetString(kPendingLinkKey, "");
  nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (!record.is_object()) return std::nullopt;
  PendingLink link;
  link.number = record.value("Number", "");
  link.oldUserId = record.value("OldUserId", "");
  link.answer.Result = true;
  link.answer.AccountData.UserId = record.value("UserId", "");
  link.answer.AccountData.PhoneNumber = record.value("PhoneNumber", "");
  if (link.number != number || link.oldUserId.empty() || link.answer.AccountData.UserId.empty())
    return std::nullopt;
  return link;
}

void UserDataHandler::ClearPendingLink() {
  engine::PrefsStore& store = engine::World::Current().prefs();
  if (!store.HasKey(kPendingLinkKey)) return;
  store.DeleteKey(kPendingLinkKey);
  store.Save();
}

}  // namespace online
