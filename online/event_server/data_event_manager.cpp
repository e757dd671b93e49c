/*
 * Carries event records to the event server over HTTP, logging in for a bearer token first. A
 * record enters through one of the two send methods, waits in the queue, and leaves when the drain
 * flow holds a token and posts it to the endpoint its repeating flag selects. Authenticate keeps
 * the back-off and Login stores the token, while SendRecord discards it when the server answers
 * 401, which sends the drain flow back to log in again. The coroutines share these members, so
 * queue and token may change across a co_await.
 */
#include "online/event_server/data_event_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "online/event_server/certificate_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/net/http_client.h"

namespace online::event_server {
namespace {

using platform::net::HttpError;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

bool IsSuccess(int status) {
  return status >= 200 && status < 300;
}

HttpRequest JsonPost(std::string url, std::string body, double timeoutSeconds) {
  HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  request.headers.push_back({"Content-Type", "application/json"});
  request.body = std::move(body);
  request.timeoutSeconds = timeoutSeconds;
  return request;
}

// The answer's body is left out on purpose: a login answer may carry a token, and an error page may
// echo what was sent.
void LogAuthFailure(const std::string& error, int status) {
  engine::Debug::LogError("❌ Auth Failed: " + error);
  engine::Debug::LogError("Response Code: " + std::to_string(status));
}

}  // namespace

// The environment is read once, on the first call. Changing the returned object affects managers
// built afterwards, since each keeps its own copy.
DataEventSettings& DataEventManager::DefaultSettings() {
  static DataEventSettings settings = DataEventSettings::FromEnvironment();
  return settings;
}

DataEventManager::DataEventManager() : DataEventManager(DefaultSettings()) {}

DataEventManager::DataEventManager(DataEventSettings settings) : _settings(std::move(settings)) {}

// Defined here because the header only forward-declares HttpClient, and destroying the unique_ptr
// needs the complete type.
DataEventManager::~DataEventManager() {
  // The flow refers to this object; it ends here, and its open exchange with it.
  _drain.Cancel();
}

void DataEventManager::Init() {
  if (_initialized) return;
  // Set before loading, so a failed load is not tried again and the instance stays unconfigured.
  _initialized = true;
  _jwtToken = JwtTokenModel{};
  try {
    auto& assets = engine::World::Current().assets();
    _eventDataConfig = *assets.Load<DataMiningConfig>(kEventDataConfigKey);
    _eventDataUnlimitedConfig = *assets.Load<DataMiningConfig>(kEventDataUnlimitedConfigKey);
    _authenticateConfig = *assets.Load<DataMiningAuthenticateConfig>(kAuthenticateConfigKey);
    _configured = true;
  } catch (const engine::AssetError&) {
    _configured = false;
  }
  if (_settings.projName) _authenticateConfig.projName = *_settings.projName;
  if (_settings.authToken) _authenticateConfig.authToken = *_settings.authToken;
  // Built even when the assets failed to load, because Authenticate can be called directly with a
  // configuration of its own.
  _http = std::make_unique<platform::net::HttpClient>(CertificateManager::Settings(_settings.extraCaFile));
}

void DataEventManager::SendReplacingData(const EventData& eventData) {
  Enqueue(false, eventData);
}

void DataEventManager::SendRepeatingData(const EventData& eventData) {
  Enqueue(true, eventData);
}

void DataEventManager::Enqueue(bool repeating, const EventData& eventData) {
  Init();
  if (!_configured) return;
  // A limit of 0 acts as 1, so there is a record to pop here. With the default of 100, the 101st
  // waiting record pushes out the first.
  if (_queue.size() >= std::max<size_t>(1, _settings.maxQueuedRecords)) {
    _queue.pop_front();
    engine::Debug::LogWarning("Event records are waiting for the event server; the oldest one was dropped");
  }
  // Queued before the flow starts, since Drain ends as soon as it sees an empty queue.
  _queue.push_back({repeating, eventData});
  if (!_drain.IsRunning()) _drain = engine::Spawn(Drain());
}

engine::Task<> DataEventManager::Drain() {
  while (!_queue.empty()) {
    if (!co_await Authenticate(_authenticateConfig)) co_return;
    // Everything that waited for this token leaves with it, even when its expiry could not be read.
    size_t waiting = _queue.size();
    // The count is taken once, so records arriving during these sends go through Authenticate
    // again. HasToken stops the batch after a 401; IsValidAt would hold the records back when the
    // expiry was unreadable.
    for (size_t i = 0; i < waiting && !_queue.empty() && HasToken(); ++i) {
      // Taken out before the await, because Enqueue may drop the front record while the send is
      // suspended.
      Pending record = std::move(_queue.front());
      _queue.pop_front();
      co_await SendRecord(std::move(record));
    }
  }
}

engine::Task<bool> DataEventManager::Authenticate(DataMiningAuthenticateConfig authenticateConfig,
                                                  std::function<void()> onAuthSuccess) {
  Init();
  const int attempts = std::max(1, _settings.loginAttempts);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (_jwtToken.IsValidAt(NowUtc())) {
      if (onAuthSuccess) onAuthSuccess();
      co_return true;
    }
    // An expired token is never sent.
    _jwtToken = JwtTokenModel{};
    // The deadline is a member, so a flow started by a later record still waits out the rest of
    // the previous pause.
    double pause = _nextLoginAt - engine::Time::realtimeSinceStartup();
    if (pause > 0) co_await engine::Delay(static_cast<float>(pause));
    if (co_await Login(authenticateConfig)) {
      _retrySeconds = 0;
      _nextLoginAt = 0;
      if (onAuthSuccess) onAuthSuccess();
      co_return true;
    }
    // With the defaults the pauses run 2, 4, 8, 16 seconds and so on up to 300. The fourth failure
    // in a row ends the call, yet its 16 seconds still hold back the next login.
    _retrySeconds = _retrySeconds <= 0 ? _settings.firstRetrySeconds
                                       : std::min(_retrySeconds * 2, _settings.maxRetrySeconds);
    _nextLoginAt = engine::Time::realtimeSinceStartup() + _retrySeconds;
  }
  co_return false;
}

engine::Task<bool> DataEventManager::Login(DataMiningAuthenticateConfig authenticateConfig) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["Username"] = authenticateConfig.projName;
  body["Password"] = authenticateConfig.authToken;
  HttpRequest request = JsonPost(EndpointAddress(Endpoint(authenticateConfig.serverConnectionModel)),
                                 body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                                 _settings.requestTimeoutSeconds);
  HttpResponse response;
  try {
    response = co_await _http->Send(std::move(request));
  } catch (const HttpError& error) {
    // Out of reach, the records wait and the game plays on: one warning, not a red line per attempt.
    if (!_unreachable) {
      engine::Debug::LogWarning(std::string("❌ Auth Failed: ") + error.what());
      engine::Debug::LogWarning("Response Code: 0");
    }
    // A refused login leaves this set; only a successful one clears it.
    _unreachable = true;
    co_return false;
  }
  if (!IsSuccess(response.status)) {
    LogAuthFailure("the server refused the login", response.status);
    co_return false;
  }
  auto token = JwtTokenModel::FromLoginAnswer(response.body);
  if (!token || token->accessToken.empty()) {
    LogAuthFailure("the login answer holds no token", response.status);
    co_return false;
  }
  _jwtToken = std::move(*token);
  _unreachable = false;
  engine::Debug::Log("✅ Auth Success");
  co_return true;
}

engine::Task<> DataEventManager::SendRecord(Pending record) {
  const auto& configured = record.repeating ? _eventDataUnlimitedConfig : _eventDataConfig;
  HttpRequest request = JsonPost(EndpointAddress(Endpoint(configured.serverConnectionModel)),
                                 ToJson(record.data), _settings.requestTimeoutSeconds);
  // Copied because another login may replace the token while the send is suspended; a 401 then
  // clears only the token this request carried.
  const std::string token = _jwtToken.accessToken;
  request.headers.push_back({"Authorization", "Bearer " + token});
  try {
    HttpResponse response = co_await _http->Send(std::move(request));
    if (IsSuccess(response.status)) {
      engine::Debug::Log("EventSentSuccessfully");
    } else if (response.status == 401 && _jwtToken.accessToken == token) {
      // The server no longer takes the token (it restarted, say): the next record logs in afresh.
      _jwtToken = JwtTokenModel{};
    }
  } catch (const HttpError&) {
    // A record that fails is not sent again.
  }
}

// Works on a copy, so the loaded configuration keeps its own address.
ServerConnectionModel DataEventManager::Endpoint(const ServerConnectionModel& configured) const {
  ServerConnectionModel endpoint = configured;
  if (_settings.url) endpoint.url = *_settings.url;
  if (_settings.port) endpoint.port = *_settings.port;
  return endpoint;
}

JwtTokenModel::TimePoint DataEventManager::NowUtc() const {
  return _settings.clock ? _settings.clock() : std::chrono::system_clock::now();
}

}  // namespace online::event_server
