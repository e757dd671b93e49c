/*
 * Finds the player's cohort configuration, records the cohort's name in the preferences, then
 * fetches the cohort's own remote entries one at a time. AddCohortDataToRemoteConfigs drives the
 * order: Init must fill _config before the name is saved, or "default" would be recorded, and
 * before the entry list is read.
 */
#include "online/ab_test/ab_test_manager.h"

#include <iostream>
#include <memory>

#include "foundation/prefs/pref_manager.h"
#include "online/remote_config/remote_config_class_registry.h"
#include "online/remote_config/remote_config_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace online {

void AbTestManager::Init() {
  if (_initialized) return;
  std::shared_ptr<AbtestConfig> config;
  try {
    config = OnlineServices::RemoteConfigManager()->GetRemoteConfig<AbtestConfig>("AbTestConfig");
  } catch (const std::exception&) {
    // Any standard exception from the remote read leads here; one thrown by this load leaves
    // _initialized false, so a later call tries both sources again.
    config = engine::World::Current().assets().Load<AbtestConfig>("AbTestConfig");
  }
  // A copy: the manager keeps no reference to the asset.
  _config = *config;
  _initialized = true;
}

void AbTestManager::SetCohortData() {
  const std::string name = GetCohortName();
  foundation::PrefManager::SaveString(cohortNameKey, name);
  engine::Debug::Log("CohortName: " + name);
}

std::string AbTestManager::GetCohortName() const {
  return _config ? _config->abtestCohortName : "default";
}

engine::Task<> AbTestManager::AddCohortDataToRemoteConfigs(bool serverHealth) {
  try {
    Init();
    SetCohortData();
    // Held for the pass: a restart may replace the container's manager meanwhile.
    std::shared_ptr<RemoteConfigManager> remoteConfig = OnlineServices::RemoteConfigManager();
    // The copy lives in the coroutine's frame, so the loop does not depend on _config across
    // suspensions.
    const std::vector<RemoteConfigDataModel> models = _config->testConfigModels;
    for (const RemoteConfigDataModel& model : models) {
      std::optional<RemoteConfigType> configType;
      std::optional<RemoteConfigCatcherType> catcherType;
      try {
        configType = RemoteConfigClassRegistry::ResolveConfig(model.remoteConfigType);
        catcherType = RemoteConfigClassRegistry::ResolveCatcher(model.remoteCatcherType);
      } catch (const std::exception&) {
        // A resolver that throws costs only its own entry, while an empty result is logged below.
        continue;
      }
      if (!configType) {
        engine::Debug::LogWarning("Skipping unknown configType: " + model.remoteConfigType);
        continue;
      }
      if (!catcherType) {
        engine::Debug::LogWarning("Skipping unknown configType: " + model.remoteCatcherType);
        continue;
      }
      std::string key = model.remoteConfigKey;
      co_await remoteConfig->CatchRemoteConfigFromServers(*configType, *catcherType, std::move(key),
                                                          serverHealth);
    }
  } catch (const std::exception& e) {
    std::cout << e.what() << std::endl;
    // Rethrown so the awaiting caller learns of the failure; a fetch that throws also ends the
    // loop, leaving later entries unfetched.
    throw;
  }
}

}  // namespace online
