#pragma once
#include <functional>
#include <optional>
#include <string>

#include "online/nakama/nakama_authentication_manager.h"
#include "platform/engine/task.h"

namespace online {

// Moves this device onto a verified phone account: either the guest's progress goes with it (link) or
// the account's cloud copy replaces it (log in).
//
// Both first log in under the account's id and go on only when that login happened, so a guest is
// never deleted, nor its referrals moved, nor its progress kept under the account's id, for a login that
// did not happen.
class UserDataHandler {
 public:
  // Raw in the store, like the signed-in flag: it describes this device, never the cloud copy.
  static constexpr const char* kPendingLinkKey = "Phone_Pending_Link";

  // A link whose server step attached `number` to an account but whose login into it has not happened
  // yet: the guest to retire and the account. Kept until the link is done, so that a login that failed
  // is tried again instead of the number reading as another account's, which would leave the guest
  // account and its referrals behind.
  struct PendingLink {
    std::string number;
    std::string oldUserId;
    VarifiedLinkAccountModel answer;
  };

  // Takes the account over keeping the local progress, then retires the guest account on the server
  // (unless the account is the guest's own) and uploads the progress as the account's copy.
  // `onSwitched` runs once the device is on the account, before the upload, so the copy carries what it
  // writes.
  engine::Task<bool> SetUserDataOnServer(std::string oldUserId, VarifiedLinkAccountModel answer,
                                         std::function<void()> onSwitched = {});
  // Logs in as the account and restores its cloud copy, which restarts the game; the device adopts the
  // account's id only once the copy is in, and `onAdopted` runs then, over the restored state. False,
  // the device still the guest on the guest's session, when the login or the copy fails.
  engine::Task<bool> GetUserDataFromServer(std::string oldUserId, VarifiedLinkAccountModel answer,
                                           std::function<void()> onAdopted = {});
  // Whether the account keeps a cloud copy of its own: read under a login into it, after which the
  // device is back on the guest's session, its ids untouched. None when the login or the read fails.
  engine::Task<std::optional<bool>> AccountHasCopy(LinkedAccountModel account);

  engine::Task<> TryToTransferOldData(std::string oldUserId);
  engine::Task<> DeleteGussetAccount(std::string oldUserId);
  engine::Task<> BackupAllData();

  static void KeepPendingLink(const PendingLink& link);
  static std::optional<PendingLink> PendingLinkFor(const std::string& number);
  static void ClearPendingLink();

 private:
  // `onSwitched` runs once the login happened, in the commit that records it.
  engine::Task<bool> SwitchAccount(LinkedAccountModel account, const std::function<void()>& onSwitched);
};

}  // namespace online
