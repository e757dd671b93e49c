#pragma once
#include <string>

#include "online/nakama/nakama_authentication_manager.h"
#include "platform/engine/task.h"

namespace online {

// Moves this device onto a verified phone account: either the guest's progress goes with it (link) or
// the account's cloud copy replaces it (log in).
//
// Both first log in again under the account's id. Only when that login gives a session of another
// account than the guest's do they go on; otherwise the device's ids are put back and they answer
// false, so a guest is never deleted, nor its referrals moved, for a login that did not happen.
class UserDataHandler {
 public:
  // Takes the account over keeping the local progress, then retires the guest account on the server and
  // uploads the progress as the account's copy.
  engine::Task<bool> SetUserDataOnServer(std::string oldUserId, VarifiedLinkAccountModel answer);
  // Takes the account over and starts restoring its cloud copy, which restarts the game.
  engine::Task<bool> GetUserDataFromServer(std::string oldUserId, VarifiedLinkAccountModel answer);

  engine::Task<> TryToTransferOldData(std::string oldUserId);
  engine::Task<> DeleteGussetAccount(std::string oldUserId);
  engine::Task<> BackupAllData();

 private:
  engine::Task<bool> SwitchAccount(std::string oldUserId, LinkedAccountModel account);
};

}  // namespace online
