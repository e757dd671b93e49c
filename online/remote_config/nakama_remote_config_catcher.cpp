/*
 * Reads one configuration text from the game server's storage, under the fixed collection and the
 * caller's key. The value of the first object found is the answer. A request that throws a
 * standard exception is logged and ends as none, so the manager treats it like a key the server
 * does not have.
 */
#include "online/remote_config/nakama_remote_config_catcher.h"

#include <memory>

#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"

namespace online {

engine::Task<std::optional<std::string>> NakamaRemoteConfigCatcher::Catch(std::string key) {
  engine::Debug::Log("NakamaRemoteConfigCatcher");
  try {
    // Held for the call, so that a restart replacing the gateway cannot free it mid-request.
    std::shared_ptr<NakamaManager> gateway = OnlineServices::NakamaManager();
    auto objects = co_await gateway->StorageManager->LoadStorageData(CollectionName, key, "");
    engine::Debug::Log("NakamaRemoteConfigCatcher: " + std::to_string(objects.size()) + " object(s) under " +
                       CollectionName + "/" + key);
    // Having no object is an ordinary answer, not an error; the manager then turns to its cached
    // text.
    if (objects.empty()) co_return std::nullopt;
    engine::Debug::Log("NakamaRemoteConfigCatcher: Found NakamaRemoteConfig");
    co_return objects.front().value;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("❌ NakamaRemoteConfigCatcher Error: ") + e.what());
  }
  co_return std::nullopt;
}

}  // namespace online
