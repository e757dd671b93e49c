/*
 * Exports race configs as JSON and loads one race from the remote-config repository by its key.
 */
#include "live_ops/shop_race/race_event_config.h"

#include "online/remote_config/remote_config_manager.h"
#include "online/services/online_services.h"

namespace live_ops {

std::string RaceEventConfig::ExportConfig() const {
  return foundation::JsonSerializationUtility::Serialize(*this);
}

std::string RaceEventConfigRepo::ExportConfig() const {
  return foundation::JsonSerializationUtility::Serialize(*this);
}

std::string RaceEventConfigRepo::ExportEscapedConfig() const {
  // Serialises the JSON text a second time, as a string: {"a":1} becomes "{\"a\":1}", ready to
  // paste as a value inside other JSON.
  return nlohmann::json(ExportConfig()).dump();
}

engine::Task<std::shared_ptr<BaseLiveOpsEventConfig>> RaceEventConfigLoader::LoadConfig(
    std::string defaultKey) {
  std::shared_ptr<RaceEventConfigRepo> repo =
      online::OnlineServices::RemoteConfigManager()->GetRemoteConfig<RaceEventConfigRepo>(
          RaceEventConfigRepo::kKey);
  auto race = repo->EventConfigCollection.find(defaultKey);
  if (race == repo->EventConfigCollection.end())
    throw std::out_of_range("RaceEventConfigRepo has no race \"" + defaultKey + "\"");
  // Returns a copy, so the event's config does not share state with the repository's entry.
  co_return std::make_shared<RaceEventConfig>(race->second);
}

}  // namespace live_ops
