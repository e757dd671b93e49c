#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"
#include "foundation/utils/native_lang_conversions.h"
#include "online/remote_config/i_remote_config.h"
#include "online/remote_config/i_remote_config_catcher.h"
#include "platform/engine/class_registry.h"

namespace online {

using RemoteConfigType = foundation::ClassHandle<IRemoteConfig>;
using RemoteConfigCatcherType = foundation::ClassHandle<IRemoteConfigCatcher>;

// The names under which remote data may name configuration classes and sources. Both live in
// engine::ClassRegistry, so a name from data resolves only to a class listed here; beside each
// configuration class this keeps a check that a text reads as that class.
class RemoteConfigClassRegistry {
 public:
  // Every configuration class and source of the game; safe to call more than once. A new remotely
  // configurable class is added here. The names are stable: they are the cache keys and the
  // repository's entries.
  static void RegisterGameClasses();
  // Adds to RegisterGameClasses the configuration classes of the layers above this one (the core
  // game's settings), which the composition root names; they are registered before the rest.
  static void AddGameClasses(std::function<void()> registerClasses);

  template <class T>
  static void RegisterConfig(const std::string& fullName) {
    engine::ClassRegistry::Register<IRemoteConfig, T>(fullName);
    Readers()[fullName] = [](std::string_view text) {
      return foundation::JsonSerializationUtility::Deserialize<T>(text).has_value();
    };
  }
  template <class T>
  static void RegisterCatcher(const std::string& fullName) {
    engine::ClassRegistry::Register<IRemoteConfigCatcher, T>(fullName);
  }

  static std::optional<RemoteConfigType> ResolveConfig(std::string_view name) {
    return foundation::NativeLangConversions::ConvertStringToType<IRemoteConfig>(name);
  }
  static std::optional<RemoteConfigCatcherType> ResolveCatcher(std::string_view name) {
    return foundation::NativeLangConversions::ConvertStringToType<IRemoteConfigCatcher>(name);
  }

  // Whether `text` reads as a record of the class; a class without a check never fits.
  static bool Fits(const RemoteConfigType& type, std::string_view text);

 private:
  static std::map<std::string, std::function<bool(std::string_view)>>& Readers();
  static std::vector<std::function<void()>>& AddedGameClasses();
};

}  // namespace online
