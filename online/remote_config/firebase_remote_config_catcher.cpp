#include "online/remote_config/firebase_remote_config_catcher.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "online/analytics/fire_base_initializer.h"
#include "platform/engine/completion_source.h"
#include "platform/engine/log.h"
#include "platform/engine/task_combinators.h"
#include "platform/services/remote_config/firebase_remote_config_sdk.h"
#include "platform/services/remote_config/network_reachability.h"

namespace online {
namespace {

using platform::FirebaseRemoteConfigSdk;

// One call of the library as a task: it ends when the library answers, failing with its error.
engine::Task<> SdkCall(std::function<void(FirebaseRemoteConfigSdk::DoneCallback)> call) {
  engine::CompletionSource<> answer;
  call([answer](const std::string& error) mutable {
    if (error.empty())
      answer.SetResult();
    else
      answer.SetException(std::make_exception_ptr(std::runtime_error(error)));
  });
  co_await answer.Task();
}

// Whether `call` answered within the limit; its failure is thrown.
engine::Task<bool> WithinLimit(std::function<void(FirebaseRemoteConfigSdk::DoneCallback)> call) {
  auto answer = SdkCall(std::move(call));
  auto limit = engine::Delay(FirebaseRemoteConfigCatcher::kFetchTimeLimitSeconds);
  // Passed as temporaries: the race owns both and abandons the loser.
  const size_t winner = co_await engine::WhenAny(std::move(answer), std::move(limit));
  co_return winner == 0;
}

}  // namespace

bool FirebaseRemoteConfigCatcher::HasInternetConnection() const {
  return platform::NetworkReachability::Shared().IsReachable();
}

std::string FirebaseRemoteConfigCatcher::GetCachedValue(const std::string& key) const {
  return FirebaseRemoteConfigSdk::Shared().GetString(key);
}

engine::Task<> FirebaseRemoteConfigCatcher::Init() {
  if (_initialized) co_return;
  try {
    auto& sdk = FirebaseRemoteConfigSdk::Shared();
    // Tasks first, then the await: g++ 12 destroys closure temporaries of a co_await expression twice.
    auto fetching = WithinLimit([&sdk](auto done) { sdk.Fetch(0, std::move(done)); });
    const bool fetched = co_await std::move(fetching);
    if (!fetched) {
      engine::Debug::Log("[RemoteConfig] Fetch initialization timed out.");
      co_return;
    }
    auto activation = SdkCall([&sdk](auto done) { sdk.Activate(std::move(done)); });
    co_await std::move(activation);
    _initialized = true;
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("[RemoteConfig] Firebase initialization failed: ") + e.what());
  }
}

engine::Task<std::optional<std::string>> FirebaseRemoteConfigCatcher::Catch(std::string key) {
  if (!HasInternetConnection()) {
    engine::Debug::Log("[RemoteConfig] No internet connection. Using cached value.");
    co_return GetCachedValue(key);
  }
  // A bring-up started elsewhere (the analytics' own) is waited for rather than started again.
  co_await FireBaseInitializer::InitFireBase();
  co_await FireBaseInitializer::WhenBroughtUp();
  if (!FireBaseInitializer::IsInitialized()) co_return std::nullopt;
  co_await Init();
  try {
    auto& sdk = FirebaseRemoteConfigSdk::Shared();
    auto fetching = WithinLimit([&sdk](auto done) { sdk.FetchAndActivate(std::move(done)); });
    const bool fetched = co_await std::move(fetching);
    if (fetched) {
      std::string value = sdk.GetString(key);
      engine::Debug::Log("[RemoteConfig] Successfully fetched value: " + value);
      co_return value;
    }
    engine::Debug::Log("[RemoteConfig] Fetch timed out. Using cached value.");
  } catch (const std::exception& e) {
    engine::Debug::Log("[RemoteConfig] Failed to fetch value: " + key + " - " + e.what());
  }
  co_return GetCachedValue(key);
}

}  // namespace online
