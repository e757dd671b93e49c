#pragma once
#include <optional>
#include <string>

#include "online/remote_config/i_remote_config_catcher.h"
#include "platform/engine/task.h"

namespace online {

// Configuration texts from GameAnalytics' remote configs. The library's start and its readiness are
// waited for once per frame, each within a limit; past it the source answers as for a missing key.
// It keeps no cache of its own: the manager falls back to the preferences cache.
class GameAnalyticsRemoteConfigCatcher : public IRemoteConfigCatcher {
 public:
  static constexpr const char* kClassName =
      "Features.RemoteConfig.Script.Logic.GameAnalyticsRemoteConfigCatcher";
  static constexpr float kReadinessTimeLimitSeconds = 5.0f;

  engine::Task<std::optional<std::string>> Catch(std::string key) override;
  // Once: starts the library for the player unless something has already (the analytics' bring-up);
  // answers whether it has started.
  engine::Task<bool> Init();
  // Always "": this source has no cache.
  std::string GetCachedValue(const std::string& key) const;
  bool HasInternetConnection() const;
  bool initialized() const { return _initialized; }

 private:
  bool _initialized = false;
};

}  // namespace online
