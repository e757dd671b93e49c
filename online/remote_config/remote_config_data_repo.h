#pragma once
#include <string>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"
#include "online/remote_config/remote_config_data_model.h"

namespace online {

// The configuration asset "RemoteConfigRepo": every remotely configurable class, in fetching order.
struct RemoteConfigDataRepo {
  std::vector<RemoteConfigDataModel> models;

  // Configuration export for tools; the game itself never calls these.
  std::string ExportConfig() const;
  void ImportConfig(const std::string& text) {}
};
KASHI_JSON_RECORD(RemoteConfigDataRepo, models)

}  // namespace online
