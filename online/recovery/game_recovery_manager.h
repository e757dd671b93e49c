#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "online/recovery/game_recovery_config.h"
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
  engine::Task<CopyDownload> DownloadCopy();
  // Waits until no other check runs here; the turn ends when the returned guard goes.
  engine::Task<std::shared_ptr<void>> TakeTurn();

  GameRecoveryConfig _config;
  bool _initialized = false;
  bool _checking = false;
  bool _recovering = false;
};

}  // namespace online
