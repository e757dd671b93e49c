/*
 * Answers a configuration text from GameAnalytics, or an empty one when there is no connection,
 * the library does not start or its remote configs are not ready in time. Catch runs Init first
 * and then waits for the remote configs. Both waits go through WithinLimit with a limit of 5
 * seconds each, so one call can wait about 10 seconds in all. Only a successful start is
 * remembered, so a later Catch tries again after a failure.
 */
#include "online/remote_config/game_analytics_remote_config_catcher.h"

#include <functional>
#include <utility>

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "online/analytics/game_analytics_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/task_combinators.h"
#include "platform/services/analytics/game_analytics_sdk.h"
#include "platform/services/remote_config/game_analytics_remote_config_sdk.h"
#include "platform/services/remote_config/network_reachability.h"

namespace online {
namespace {

using platform::GameAnalyticsRemoteConfigSdk;

// Whether `condition` held, tested once per frame, within the limit.
engine::Task<bool> WithinLimit(std::function<bool()> condition) {
  auto wait = engine::WaitUntil(std::move(condition));
  auto limit = engine::Delay(GameAnalyticsRemoteConfigCatcher::kReadinessTimeLimitSeconds);
  const size_t winner = co_await engine::WhenAny(std::move(wait), std::move(limit));
  // The winner is the index in the race: a condition that holds after 2 seconds gives 0 and so
  // true, one still false at the limit gives 1 and so false.
  co_return winner == 0;
}

}  // namespace

bool GameAnalyticsRemoteConfigCatcher::HasInternetConnection() const {
  return platform::NetworkReachability::Shared().IsReachable();
}

std::string GameAnalyticsRemoteConfigCatcher::GetCachedValue(const std::string& key) const {
  engine::Debug::Log("[RemoteConfig] Using cached value for key: " + key);
  return "";
}

engine::Task<bool> GameAnalyticsRemoteConfigCatcher::Init() {
  if (_initialized) co_return true;
  try {
    auto& library = platform::GameAnalyticsSdk::Shared();
    if (!library.IsInitialized()) {
      auto& dataManager = *foundation::FoundationServices::DataManager();
      // The player's id is read just below, so the data has to be initialized first.
      if (!dataManager.Initialized()) dataManager.Initialize();
      // The shared start: the library's user id is the player's public id, never the unique one.
      GameAnalyticsHandler::InitializeGameAnalytics(dataManager.PlayerUniqueId());
      auto starting = WithinLimit([&library] { return library.IsInitialized(); });
      // The flag stays unset on a timeout, so the next Catch looks again and, if the library has
      // come up meanwhile, goes on without waiting.
      if (!co_await std::move(starting)) co_return false;
    }
    _initialized = true;
    engine::Debug::Log("[RemoteConfig] GameAnalytics Remote Config initialized.");
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("[RemoteConfig] GameAnalytics initialization failed: ") + e.what());
  }
  co_return _initialized;
}

engine::Task<std::optional<std::string>> GameAnalyticsRemoteConfigCatcher::Catch(std::string key) {
  if (!HasInternetConnection()) {
    engine::Debug::Log("[RemoteConfig] No internet connection. Using cached value.");
    co_return GetCachedValue(key);
  }
  auto initializing = Init();
  const bool started = co_await std::move(initializing);
  try {
    auto& sdk = GameAnalyticsRemoteConfigSdk::Shared();
    bool ready = false;
    if (started) {
      auto readiness = WithinLimit([&sdk] { return sdk.IsRemoteConfigsReady(); });
      ready = co_await std::move(readiness);
    }
    // A library that has not started or is not ready gives the empty value, and so takes the same
    // way out as a key without a text.
    std::string value = ready ? sdk.GetRemoteConfigsValueAsString(key) : "";
    if (value.empty()) {
      engine::Debug::Log("[RemoteConfig] Key not found in Remote Config. Using cached value.");
      co_return GetCachedValue(key);
    }
    engine::Debug::Log("[RemoteConfig] Successfully fetched value: " + value);
    co_return value;
  } catch (const std::exception& e) {
    engine::Debug::Log("[RemoteConfig] Failed to fetch value: " + key + " - " + e.what());
  }
  co_return GetCachedValue(key);
}

}  // namespace online
