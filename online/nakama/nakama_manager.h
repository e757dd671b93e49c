#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/utils/json_serialization_utility.h"
#include "online/nakama/nakama_config.h"
#include "online/nakama/nakama_storage_manager.h"
#include "online/nakama/nakama_sub_managers.h"
#include "platform/engine/completion_source.h"
#include "platform/engine/log.h"
#include "platform/engine/task.h"
#include "platform/nakama/nakama_client.h"
#include "platform/nakama/nakama_socket.h"

namespace online {

// The single gateway to the game server: the connection settings, one client, the device session and a
// realtime socket, brought up on first use with at most one attempt in flight. The wrappers of the
// server's domains live here and reach the server through it.
//
// Held by shared_ptr (the container does): a flow under way keeps its gateway alive, so replacing the
// container's instance never leaves a flow with a dangling one.
class NakamaManager : public std::enable_shared_from_this<NakamaManager> {
 public:
  using Client = platform::nakama::NakamaClient;
  using Session = platform::nakama::Session;

  // Creates the wrappers and nothing else: no asset load, no network.
  NakamaManager();
  NakamaManager(const NakamaManager&) = delete;
  NakamaManager& operator=(const NakamaManager&) = delete;

  std::unique_ptr<NakamaStorageManager> StorageManager;
  std::unique_ptr<NakamaLeaderboardManager> LeaderboardManager;
  std::unique_ptr<online::NakamaGameUpdateChecker> NakamaGameUpdateChecker;
  std::unique_ptr<NakamaTournamentManager> TournamentManager;
  std::unique_ptr<online::NakamaAuthenticationManager> NakamaAuthenticationManager;
  std::unique_ptr<online::NakamaShopManager> NakamaShopManager;
  std::unique_ptr<online::NakamaGiftCodeManager> NakamaGiftCodeManager;

  // Single-flight bring-up: waits for a running one; after a success does nothing. An error loading
  // the configuration reaches the caller, and the next caller tries again.
  engine::Task<> InitializeAsync(float timeOut);
  // Device login and socket connection within one time-out. Never fails to its caller: a failure is
  // logged and seen as a missing session.
  engine::Task<> Authenticate(float timeOut);
  // The same login under another id than the player's (an account the device is about to take over,
  // before it adopts the account's id); a failed one leaves the session as it was.
  engine::Task<> Authenticate(float timeOut, std::string deviceId);
  // Forgets the session, so the next call that needs one logs in again under the player's id.
  void DropSession() { _session.reset(); }
  // The session after bring-up, refreshed or renewed when expired; null or expired when that failed.
  engine::Task<std::shared_ptr<Session>> GetSession();
  engine::Task<std::shared_ptr<Client>> GetClient();
  // Whether the server answers now: after a bring-up, a health probe within `timeOutDuration` (a probe
  // younger than kHealthFreshSeconds stands in for a new one). An error loading the configuration
  // reaches the caller.
  engine::Task<bool> GetServerHealth(float timeOutDuration);
  // Whether a session exists; no wait, no network.
  bool GetServerHealthSync() const { return _session != nullptr; }
  // Sets the account's display name in the background; the outcome is never reported.
  void ChangeDisplayName(const std::string& displayName);
  // Calls a procedure and reads its answer as T; on any failure logs "RPC Error ..." and yields none.
  template <class T>
  engine::Task<std::optional<T>> CallRpcModule(std::string methodName, std::string payload);

  static constexpr double kHealthFreshSeconds = 3;
  // After a login that failed, the next bring-up waits this long (the world's real time), doubling with
  // each failure up to kMaxRetrySeconds; a login that works resets it. Callers in the meantime see the
  // game offline at once, without a request.
  static constexpr double kFirstRetrySeconds = 2;
  static constexpr double kMaxRetrySeconds = 60;

  // The id the device logs in with: the player's stored unique id, else the device's.
  std::string PlayerUniqueId() const;

  // --- for tests and diagnostics ---
  bool initializing() const { return _initializing; }
  // Whether the last login failed, and a new one waits for its turn.
  bool offline() const { return _offline; }
  bool initialized() const { return _initialized; }
  const std::shared_ptr<Client>& client() const { return _client; }
  const std::shared_ptr<Session>& session() const { return _session; }
  const NakamaConfig& config() const { return _config; }
  // Unix seconds, for session expiry; the system clock unless a test moves it. Applies to clients made
  // from then on.
  void SetClockForTests(std::function<int64_t()> clock) { _clock = std::move(clock); }
  // The device id the login presents; the player's unique id unless a test gives one.
  void SetDeviceIdForTests(std::function<std::string()> deviceId) { _deviceId = std::move(deviceId); }
  // A session as if a login had made it, for tests of what a session unlocks.
  void SetSessionForTests(std::shared_ptr<Session> session) { _session = std::move(session); }

 private:
  void Init();
  std::shared_ptr<NakamaManager> KeepAlive();
  engine::Task<bool> Probe(float timeOutDuration);
  // Whether a new login must wait for the paced retry.
  bool RetryPending() const;
  // One line when the game goes offline and one when it is back; the attempts between say nothing.
  void NoteLoginFailed(const std::string& why);
  void NoteLoggedIn();

  NakamaConfig _config;
  std::shared_ptr<Client> _client;
  std::shared_ptr<Session> _session;
  std::shared_ptr<platform::nakama::NakamaSocket> _socket;
  bool _initializing = false;
  bool _initialized = false;

  // The last health answer and when (the world's real time), and the probe under way, if any.
  std::optional<bool> _lastHealth;
  double _lastHealthTime = 0;
  std::optional<engine::CompletionSource<bool>> _probe;
  std::function<int64_t()> _clock;
  std::function<std::string()> _deviceId;
  bool _offline = false;
  double _retryWait = 0;
  double _retryAt = 0;
};

template <class T>
engine::Task<std::optional<T>> NakamaManager::CallRpcModule(std::string methodName, std::string payload) {
  auto keep = KeepAlive();
  try {
    if (!_client) co_await InitializeAsync(2.5f);
    std::shared_ptr<Client> client = _client;
    std::shared_ptr<Session> session = _session;
    // Offline, the gateway has said so once already; a call that cannot start is no new failure.
    if (!session && _offline) co_return std::nullopt;
    if (!client || !session) throw std::runtime_error("no session");
    platform::nakama::ApiRpc answer = co_await client->Rpc(session, methodName, payload);
    co_return foundation::JsonSerializationUtility::Deserialize<T>(answer.payload);
  } catch (const std::exception& e) {
    engine::Debug::LogError("RPC Error " + methodName + " " + e.what());
  }
  co_return std::nullopt;
}

}  // namespace online
