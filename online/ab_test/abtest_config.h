#pragma once
#include <string>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"
#include "online/remote_config/i_remote_config.h"
#include "online/remote_config/remote_config_data_model.h"

namespace online {

// The player's A/B cohort (configuration asset "AbTestConfig"; remotely configurable): its name and the
// remote-configuration entries it fetches in place of the base repository's.
struct AbtestConfig : IRemoteConfig {
  static constexpr const char* kClassName = "Features.AbTestSystem.Script.Model.AbtestConfig";

  std::string abtestCohortName;
  std::vector<RemoteConfigDataModel> testConfigModels;

  // Configuration export for tools; the game itself never calls these.
  std::string ExportConfig() const;
  void ImportConfig(const std::string& text) {}
};
KASHI_JSON_RECORD(AbtestConfig, abtestCohortName, testConfigModels)

}  // namespace online
