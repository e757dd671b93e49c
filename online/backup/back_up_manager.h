#pragma once
#include <string>

#include "foundation/backup/back_up_manager.h"
#include "online/backup/backup_config.h"
#include "online/recovery/game_recovery_config.h"

namespace online {

// The player's whole local state (every key of the preference registry) as one storage object on the
// game server, the cloud copy, and the way back from it. Installed over the offline body, so the game
// reaches it as DataManager::BackUpManager.
//
// The copy is {"items":[{"Key":key,"Value":{"Data":value}},...]} in registry order: a JSON integer for
// an "int" key, a number with a fraction for a "float" key, a string for a "string" key.
class BackUpManager : public foundation::BackUpManager {
 public:
  static constexpr const char* ConfigKey = "BackupConfig";

  // Makes every DataManager from now on carry this kind.
  static void Install();

  // Once: loads "BackupConfig" and "GameRecovery" (blocking).
  void InitBackup();
  // Uploads the copy, unless the recovery flag is set (a fresh install has not yet been compared with
  // the copy on the server, and its starting state must not replace it). Offline it sends nothing;
  // failures are logged by the storage and never reach the caller.
  engine::Task<> BackupAllLocalData() override;
  // Downloads the copy and writes it into the preferences store. Fails, with the local data as it was,
  // when there is no copy or the copy is not whole.
  engine::Task<> RestoreAllLocalData() override;

  // The copy's text for the registry as it stands.
  std::string BuildCloudCopy();
  // Writes a copy's values into the store in one transaction: every entry or none. Throws
  // std::runtime_error (or nlohmann's parse error) before anything is written when an entry has no
  // value or the text is not a copy; an entry whose value is of no stored kind is skipped with a warning.
  static void RestoreFromCopy(const std::string& text);

  const BackupConfig& config() const { return _config; }

 private:
  BackupConfig _config;
  GameRecoveryConfig _recoveryConfig;
  bool _initialized = false;
};

}  // namespace online
