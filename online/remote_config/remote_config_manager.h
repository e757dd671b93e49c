#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"
#include "online/remote_config/i_remote_config.h"
#include "online/remote_config/i_remote_config_catcher.h"
#include "online/remote_config/remote_config_class_registry.h"
#include "online/remote_config/remote_config_data_repo.h"
#include "platform/engine/assets.h"
#include "platform/engine/class_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/task.h"
#include "platform/engine/world.h"

namespace online {

// Remotely configurable settings. Once per run the sources named by "RemoteConfigRepo" are asked for
// each class's text; answers are kept for the run and cached in the preferences store under the
// class's name. Lookups answer the first of this run's text, the cached text and the built-in asset
// that reads as the class.
//
// Only texts that read as their class are cached: a broken answer leaves the earlier cache in place.
// Names in the repository resolve through the class registry only; an unknown one is skipped with a
// warning.
//
// Held by shared_ptr (the container does): a pass under way keeps its manager alive, so a restart that
// replaces the container's instance never leaves a pass on a freed one.
class RemoteConfigManager : public std::enable_shared_from_this<RemoteConfigManager> {
 public:
  RemoteConfigManager();
  RemoteConfigManager(const RemoteConfigManager&) = delete;
  RemoteConfigManager& operator=(const RemoteConfigManager&) = delete;

  // Once: loads the repository and makes one instance of every source. Throws when the repository
  // cannot be loaded.
  void Init();
  // Once per run: every repository entry, one after the other. A failed pass (its task fails) runs in
  // full again at the next call.
  engine::Task<> FetchAllData(bool serverHealth);
  // One class's text from one source (none asked when !serverHealth): a text that reads as the class
  // replaces the cache; otherwise the cached text stands. Either becomes the class's text for the run,
  // and is the answer. None when the source failed, with nothing changed.
  engine::Task<std::optional<std::string>> CatchRemoteConfigFromServers(RemoteConfigType configType,
                                                                        RemoteConfigCatcherType catcherType,
                                                                        std::string key, bool serverHealth);

  // Blocking; asks no source. The handle is either a record of its own or one reference to the built-in
  // asset under `offlineKey`; let it go when done (it is not to be passed to Assets::Release). Throws
  // only when the built-in asset is needed and cannot be loaded.
  template <class T>
  std::shared_ptr<T> GetRemoteConfig(const std::string& offlineKey);
  // The same once a fetch pass has completed in this run (starting one, sources asked regardless of the
  // server's health, when none has). A failed pass is logged and the lookup goes on without it.
  template <class T>
  engine::Task<std::shared_ptr<T>> GetRemoteConfigAsync(std::string offlineKey);

  // The preferences key of a class's cached text: its class name.
  static std::string CacheKeyOf(const RemoteConfigType& configType);

  // --- for tests and diagnostics ---
  bool IsInitialized() const { return _isInitialized; }
  bool IsFetched() const { return _isFetched; }
  std::optional<std::string> ResultOf(const RemoteConfigType& configType) const;

 private:
  std::shared_ptr<RemoteConfigManager> KeepAlive() { return weak_from_this().lock(); }
  // This run's text, then the cached text: those of them that are not empty, in that order.
  std::vector<std::string> StoredTexts(const std::string& registeredName) const;
  static void WarnUnreadable(const std::string& registeredName, const char* where);

  // Keyed by registered class name.
  std::map<std::string, std::string> _configCatcherTypeCollection;
  std::map<std::string, std::unique_ptr<IRemoteConfigCatcher>> _remoteCatcherCollection;
  std::map<std::string, RemoteConfigDataModel> _remoteConfigKeyCollection;
  std::map<std::string, std::string> _resultRemoteConfigCollection;
  RemoteConfigDataRepo _repo;
  bool _isInitialized = false;
  bool _isFetched = false;
};

template <class T>
std::shared_ptr<T> RemoteConfigManager::GetRemoteConfig(const std::string& offlineKey) {
  static_assert(std::is_base_of_v<IRemoteConfig, T>, "a remotely configurable class carries IRemoteConfig");
  const std::string registeredName = engine::ClassRegistry::NameOf<IRemoteConfig, T>();
  if (!registeredName.empty()) {
    try {
      for (const std::string& text : StoredTexts(registeredName)) {
        try {
          if (auto record = foundation::JsonSerializationUtility::Deserialize<T>(text))
            return std::make_shared<T>(std::move(*record));
        } catch (const std::exception&) {
        }
        WarnUnreadable(registeredName, "a stored text");
      }
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("[RemoteConfig] ") + e.what());
    }
  }
  return engine::World::Current().assets().Load<T>(offlineKey);
}

template <class T>
engine::Task<std::shared_ptr<T>> RemoteConfigManager::GetRemoteConfigAsync(std::string offlineKey) {
  auto keep = KeepAlive();
  std::optional<std::string> failure;
  try {
    co_await FetchAllData(true);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure) engine::Debug::Log(*failure + "  : RemoteConfigManager GetRemoteConfigAsync");
  co_return GetRemoteConfig<T>(offlineKey);
}

}  // namespace online
