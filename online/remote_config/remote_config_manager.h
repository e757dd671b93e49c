#pragma once
#include <memory>
#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/task.h"
#include "platform/engine/world.h"

namespace online {

// Remotely configurable settings. Minimal for now: no remote source is asked yet, so every lookup
// answers with the built-in configuration asset of the offline key, which is what the full lookup
// falls back to when neither this run's fetch nor an earlier run's cache has the class.
class RemoteConfigManager {
 public:
  RemoteConfigManager() = default;
  RemoteConfigManager(const RemoteConfigManager&) = delete;
  RemoteConfigManager& operator=(const RemoteConfigManager&) = delete;

  // Blocking. The handle is one reference to the loaded asset; release it when done.
  template <class T>
  std::shared_ptr<T> GetRemoteConfig(const std::string& offlineKey) {
    return engine::World::Current().assets().Load<T>(offlineKey);
  }
  template <class T>
  engine::Task<std::shared_ptr<T>> GetRemoteConfigAsync(std::string offlineKey) {
    co_return GetRemoteConfig<T>(offlineKey);
  }
};

}  // namespace online
