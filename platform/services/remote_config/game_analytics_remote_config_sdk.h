#pragma once
#include <string>

namespace platform {

// GameAnalytics' remote configs: values the service hands out once the library has started and heard
// from its server. Starting the library and its user id belong to the analytics layer.
class GameAnalyticsRemoteConfigSdk {
 public:
  virtual ~GameAnalyticsRemoteConfigSdk() = default;

  // Whether the values have arrived; asked once per frame by whoever waits for them.
  virtual bool IsRemoteConfigsReady() const = 0;
  // The value of `key`; "" when the service has none. May throw when the library fails.
  virtual std::string GetRemoteConfigsValueAsString(const std::string& key) const = 0;

  // The library the game uses: the one installed last, else the desktop one.
  static GameAnalyticsRemoteConfigSdk& Shared();
  // Not owned; null restores the desktop library.
  static void SetShared(GameAnalyticsRemoteConfigSdk* sdk);
};

}  // namespace platform
