/*
 * Brings up the connection to the game server and keeps its session usable. GetSession and
 * GetClient first go through InitializeAsync, which loads the settings, builds a client and hands
 * over to Authenticate for the device login and the socket. A failed login without a session marks
 * the gateway offline and sets a retry time; until then callers get the current state back at
 * once. GetSession also renews an expired session later on, and GetServerHealth reuses or shares
 * recent probes. Flows copy the shared pointers they use, because the members can be replaced
 * while they wait.
 */
#include "online/nakama/nakama_manager.h"

#include <algorithm>

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/task_combinators.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace online {

namespace {

using platform::nakama::ErrorKind;
using platform::nakama::NakamaError;

// Runs `onExit` when the flow leaves the scope, however it leaves (an error, or its task destroyed).
template <class F>
class OnExit {
 public:
  explicit OnExit(F onExit) : _onExit(std::move(onExit)) {}
  ~OnExit() { _onExit(); }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  F _onExit;
};

// Takes the pointers by value so that the detached task owns its client and session, even if the
// gateway replaces its own or goes away.
engine::Task<> UpdateQuietly(std::shared_ptr<platform::nakama::NakamaClient> client,
                             std::shared_ptr<platform::nakama::Session> session,
                             platform::nakama::ApiAccountUpdate update) {
  try {
    co_await client->UpdateAccount(std::move(session), std::move(update));
  } catch (const std::exception&) {
    // Nobody waits for this update; a failed one simply leaves the old name.
  }
}

}  // namespace

NakamaManager::NakamaManager()
    : StorageManager(std::make_unique<NakamaStorageManager>(*this)),
      LeaderboardManager(std::make_unique<NakamaLeaderboardManager>(*this)),
      NakamaGameUpdateChecker(std::make_unique<online::NakamaGameUpdateChecker>(*this)),
      TournamentManager(std::make_unique<NakamaTournamentManager>(*this)),
      NakamaAuthenticationManager(std::make_unique<online::NakamaAuthenticationManager>(*this)),
      NakamaShopManager(std::make_unique<online::NakamaShopManager>(*this)),
      NakamaGiftCodeManager(std::make_unique<online::NakamaGiftCodeManager>(*this)) {}

// Yields null instead of throwing when no shared_ptr owns the gateway; callers hold the result in
// their coroutine frame for the length of the flow.
std::shared_ptr<NakamaManager> NakamaManager::KeepAlive() {
  return weak_from_this().lock();
}

void NakamaManager::Init() {
  std::shared_ptr<NakamaConfig> asset = engine::World::Current().assets().Load<NakamaConfig>("NakamaConfig");
  // Each call starts again from the asset's values, so an earlier override leaves no trace. A
  // rejected override only warns, and the asset's settings stand.
  _config = *asset;
  std::string error;
  if (!ApplyNakamaConfigOverride(GetNakamaConfigOverride(), _config, error))
    engine::Debug::LogWarning("server settings: " + error);
  if (std::string insecure = InsecureServerError(_config); !insecure.empty())
    throw std::runtime_error(insecure);
}

std::string NakamaManager::PlayerUniqueId() const {
  if (_deviceId) return _deviceId();
  return foundation::FoundationServices::DataManager()->PlayerUniqueId();
}

engine::Task<> NakamaManager::InitializeAsync(float timeOut) {
  auto keep = KeepAlive();
  co_await engine::WaitUntil([this] { return !_initializing; });
  // Looked at after the wait, because the attempt just waited for may have succeeded or started a
  // retry pause.
  if (_initialized || RetryPending()) co_return;
  _initializing = true;
  // Whatever ends this attempt (a configuration that cannot be loaded, this flow being cancelled while
  // it waits), the gateway must not stay "bringing up": every later caller would wait for ever.
  OnExit clearFlag([this] { _initializing = false; });
  Init();
  platform::nakama::ClientConfig config;
  config.scheme = _config.useSSL ? "https" : "http";
  config.host = _config.host;
  config.port = _config.port;
  config.serverKey = _config.serverKey;
  config.autoRefreshSession = _config.useSSL;
  config.extraCaFile = _config.caFile;
  config.clock = _clock;
  _client = std::make_shared<Client>(std::move(config));
  co_await Authenticate(timeOut);
}

engine::Task<> NakamaManager::Authenticate(float timeOut) {
  return Authenticate(timeOut, PlayerUniqueId());
}

engine::Task<> NakamaManager::Authenticate(float timeOut, std::string deviceId) {
  auto keep = KeepAlive();
  try {
    std::shared_ptr<Client> client = _client;
    if (!client) throw std::logic_error("no server client yet");
    // One time limit for the login and the socket together.
    engine::Task<> timeout = engine::WallClockDelay(timeOut);
    engine::Task<std::shared_ptr<Session>> login = client->AuthenticateDevice(deviceId, std::nullopt, true);
    // WhenAny gives the index of the finished task, so 1 is the time limit. The same timeout task
    // is used again for the socket: with 2.5 seconds and a login that takes 2, the connection has
    // 0.5 left.
    if (co_await engine::WhenAny(login, timeout) == 1)
      throw NakamaError(ErrorKind::Timeout,
                        "Nakama authentication timed out!");  // the login is dropped with its task
    _session = co_await std::move(login);
    // Comes before the socket, so a login that works ends the offline state even if the connection
    // then fails.
    NoteLoggedIn();

    std::shared_ptr<platform::nakama::NakamaSocket> socket = client->NewSocket();
    _socket = socket;
    engine::Task<> connect = socket->ConnectAsync(_session, false, 30, "en");
    if (co_await engine::WhenAny(connect, timeout) == 1)
      throw NakamaError(ErrorKind::Timeout, "Nakama socket connection timed out!");
    co_await std::move(connect);
    engine::Debug::Log("✅ Nakama Connected!");
    _initializing = false;
    _initialized = true;
  } catch (const std::exception& e) {
    // With a session and no offline state, as after a failed socket, no retry pause is set and the
    // next InitializeAsync may try again at once.
    if (_session && !_offline)
      engine::Debug::LogError(std::string("❌ Nakama Connection Failed: ") + e.what());
    else
      NoteLoginFailed(e.what());
    _initializing = false;
  }
}

bool NakamaManager::RetryPending() const {
  return _offline && engine::Time::realtimeSinceStartup() < _retryAt;
}

void NakamaManager::NoteLoginFailed(const std::string& why) {
  if (!_offline)
    engine::Debug::LogWarning("❌ Nakama Connection Failed: " + why +
                              " (playing offline; the game keeps trying in the background)");
  _offline = true;
  // Successive failures wait 2, 4, 8, 16, 32 and then 60 seconds, since 64 is cut to the maximum.
  _retryWait = _retryWait <= 0 ? kFirstRetrySeconds : std::min(_retryWait * 2, kMaxRetrySeconds);
  _retryAt = engine::Time::realtimeSinceStartup() + _retryWait;
}

void NakamaManager::NoteLoggedIn() {
  if (_offline) engine::Debug::Log("✅ The game server answers again");
  _offline = false;
  _retryWait = 0;
  _retryAt = 0;
}

// After a successful bring-up InitializeAsync returns at once, so an expired or dropped session is
// renewed in this method.
engine::Task<std::shared_ptr<NakamaManager::Session>> NakamaManager::GetSession() {
  auto keep = KeepAlive();
  co_await InitializeAsync(2.5f);
  std::shared_ptr<Client> client = _client;
  if (_session && !_session->IsExpired(client->Now())) co_return _session;
  // Offline, the paced bring-up says when to try again.
  if (!_session && (RetryPending() || !client)) co_return _session;
  engine::Debug::LogWarning("⚠️ Session expired or null! Refreshing or re-authenticating...");
  try {
    if (_session && _session->RefreshExpireTime() > client->Now()) {
      _session = co_await client->SessionRefresh(_session);
      engine::Debug::Log("✅ Session refreshed successfully!");
    } else {
      _session = co_await client->AuthenticateDevice(PlayerUniqueId(), std::nullopt, true);
      NoteLoggedIn();
      engine::Debug::Log("✅ Re-authenticated successfully!");
    }
  } catch (const std::exception& e) {
    if (_session)
      engine::Debug::LogError(std::string("❌ Failed to refresh or re-authenticate: ") + e.what());
    else
      NoteLoginFailed(e.what());
  }
  co_return _session;
}

engine::Task<std::shared_ptr<NakamaManager::Client>> NakamaManager::GetClient() {
  auto keep = KeepAlive();
  co_await InitializeAsync(2.5f);
  co_return _client;
}

engine::Task<bool> NakamaManager::GetServerHealth(float timeOutDuration) {
  auto keep = KeepAlive();
  // This renews _config only; a client that already exists keeps the settings it was built with.
  Init();
  if (_initialized) co_return co_await Probe(timeOutDuration);
  try {
    co_await InitializeAsync(timeOutDuration);
  } catch (const std::exception&) {
    co_return false;
  }
  if (_initialized) {
    // A bring-up that just succeeded is as fresh an answer as a probe.
    _lastHealth = true;
    _lastHealthTime = engine::Time::realtimeSinceStartup();
  }
  // A login whose socket failed still counts as true here, as client and session both exist.
  co_return _client&& _session;
}

engine::Task<bool> NakamaManager::Probe(float timeOutDuration) {
  // A stored failure counts too: one at 10.0 seconds answers a call at 12.5, while a call at 13.0
  // probes again.
  if (_lastHealth && engine::Time::realtimeSinceStartup() - _lastHealthTime < kHealthFreshSeconds)
    co_return *_lastHealth&& _session;
  // Callers that ask while a probe is under way share its answer.
  if (_probe) co_return co_await _probe->Task();
  engine::CompletionSource<bool> probe;
  _probe = probe;
  // A probe whose flow is cancelled still answers the callers waiting on it.
  OnExit settle([this, probe]() mutable {
    probe.SetResult(false);
    // Without the reset, later callers would keep getting this finished probe's answer.
    _probe.reset();
  });
  bool healthy = false;
  try {
    std::shared_ptr<Client> client = _client;
    co_await client->Healthcheck(timeOutDuration);
    healthy = true;
  } catch (const std::exception&) {
  }
  // Stored without regard to the session, so a login within the fresh period can turn the answer
  // to true without a new probe.
  _lastHealth = healthy;
  _lastHealthTime = engine::Time::realtimeSinceStartup();
  bool answer = healthy && _session;
  probe.SetResult(answer);
  co_return answer;
}

void NakamaManager::ChangeDisplayName(const std::string& displayName) {
  if (!_client || !_session) return;  // nothing to update yet; the caller never learns of it
  platform::nakama::ApiAccountUpdate update;
  update.displayName = displayName;
  update.username = _session->Username();
  engine::Spawn(UpdateQuietly(_client, _session, std::move(update)));
}

}  // namespace online
