#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "foundation/utils/ordered_dictionary.h"
#include "online/recovery/game_recovery_config.h"
#include "online/recovery/game_recovery_page_view.h"
#include "platform/engine/task.h"

namespace engine {
class GameObject;
}

namespace online {

// Decides when the player's cloud copy replaces the local state, performs the replacement and restarts
// the game so that every service starts again from the restored preferences. Two checks run at each main
// menu: a fresh install (the recovery flag set) is compared with the copy, and the server may demand
// that this player's device download its copy again.
//
// Neither the flag nor the server's demand is cleared until a restore has succeeded, so a download or a
// copy that fails leaves both in place, and the fresh state is never uploaded over the copy. The checks
// take turns, and once a recovery has begun nothing else on this manager restores or restarts.
//
// Held by shared_ptr (the main-menu container does): a flow under way keeps its manager alive through
// the restart that drops it from the container.
class GameRecoveryManager : public std::enable_shared_from_this<GameRecoveryManager> {
 public:
  static constexpr const char* ConfigKey = "GameRecovery";

  GameRecoveryManager() = default;
  GameRecoveryManager(const GameRecoveryManager&) = delete;
  GameRecoveryManager& operator=(const GameRecoveryManager&) = delete;

  // A fresh install: the copy wins when its level is higher than the local one; otherwise the local
  // state is kept and uploaded. Without a copy (the server says so) the flag is cleared; with the server
  // out of reach, or a download that fails, nothing changes and the next main menu asks again.
  engine::Task<> CheckForInitGameRecovery();
  // The server's demand: restore the copy. Without a copy the demand is answered and cleared.
  engine::Task<> CheckForForceGameRecovery();
  // Whether the server demands a download; false on any failure (logged).
  engine::Task<bool> ShouldRecoverData();
  // Restores the copy, then clears the recovery flag and the server's demand, stops the sounds, uploads
  // the restored state and restarts the game. A failed restore ends the task with its error and
  // changes nothing. While a recovery runs, or after one has restarted the game, a further call does
  // nothing.
  engine::Task<> RecoverData();
  // A phone log-in, with the gateway's session already the account's (`accountUserId`): downloads the
  // copy kept under the account's unique id, restores it, lets `adopt` make this device the account and
  // then finishes as RecoverData does. The device takes the account's id only once its copy is in, so a
  // copy that cannot be read never leaves the guest's progress under the account's id, to be uploaded
  // over the account's copy. False, with nothing written, when the copy cannot be read or restored. An
  // account without a copy is adopted with the local progress, which then becomes its copy.
  engine::Task<bool> RecoverAccount(std::string accountUniqueId, std::string accountUserId,
                                    std::function<void()> adopt);
  // Whether the account (the gateway's session already its own, as for RecoverAccount) keeps a copy;
  // none when that cannot be read.
  engine::Task<std::optional<bool>> AccountHasCopy(std::string accountUniqueId, std::string accountUserId);
  // Keeps the local state: clears the recovery flag and uploads the state over the copy (not waited for).
  void DiscardData();
  // Resets the three containers, destroys the objects kept across scene loads that the containers do not
  // keep, and loads the boot scene alone.
  static void RestartGame();
  // The restart's reset of the services, which the composition root's containers above this layer own;
  // the composition root fills it in.
  static void SetServicesReset(std::function<void()> reset);
  // What the application installs for its whole run above the game (the desktop's notification banner,
  // the developer panel): the restart keeps it, as it keeps the containers' singletons.
  static void KeepAcrossRestart(engine::GameObject* root);

  // The recovery page: the local side (coins, stars, room counted from 1, level) and the cloud side
  // from the copy's entries named by the configuration, "0" ("1" for the room) for one that is missing
  // or unreadable.
  static void SetOfflineData(GameRecoveryPageView& pageView);
  void SetOnlineData(
      GameRecoveryPageView& pageView,
      const foundation::OrderedDictionary<std::string, nlohmann::ordered_json>& serializedData);
  // The copy as the page shows it; none when it cannot be read or there is none.
  engine::Task<std::optional<foundation::OrderedDictionary<std::string, nlohmann::ordered_json>>>
  ReadCopyForPage();

  bool recovering() const { return _recovering; }
  const GameRecoveryConfig& config() const { return _config; }

 private:
  // What the server said about the copy.
  struct CopyDownload {
    enum Outcome { Copy, NoCopy, Failed } outcome = Failed;
    std::string text;
  };

  void Init();
  engine::Task<bool> WriteGameDataModel();
  engine::Task<> DiscardDataAsync();
  engine::Task<> ClearServerDemand();
  // The copy under `key` owned by the session's account, which must be `owner` when one is given.
  engine::Task<CopyDownload> DownloadCopy(std::string key, std::string owner = "");
  // After a restore: clears the flags, stops the sounds, uploads the restored state and restarts.
  void FinishRecovery();
  // Waits until no other check runs here; the turn ends when the returned guard goes.
  engine::Task<std::shared_ptr<void>> TakeTurn();

  GameRecoveryConfig _config;
  bool _initialized = false;
  bool _checking = false;
  bool _recovering = false;
};

}  // namespace online
