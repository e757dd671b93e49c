#pragma once
#include <optional>
#include <string>

#include "online/remote_config/i_remote_config_catcher.h"
#include "platform/engine/task.h"

namespace online {

// Configuration texts from Firebase Remote Config. Every wait on the library races a fixed limit, so a
// slow or silent service costs at most that long and leaves the last activated values in use.
class FirebaseRemoteConfigCatcher : public IRemoteConfigCatcher {
 public:
  static constexpr const char* kClassName = "Features.RemoteConfig.Script.Logic.FirebaseRemoteConfigCatcher";
  static constexpr float kFetchTimeLimitSeconds = 3.0f;

  engine::Task<std::optional<std::string>> Catch(std::string key) override;
  // Once: a fetch that ignores the library's cache, then its activation. A fetch slower than the limit
  // leaves the source uninitialised, so the next Catch tries again.
  engine::Task<> Init();
  // The library's last activated value; no fetch, no log line.
  std::string GetCachedValue(const std::string& key) const;
  bool HasInternetConnection() const;
  bool initialized() const { return _initialized; }

 private:
  bool _initialized = false;
};

}  // namespace online
