#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace live_ops {

// The configuration asset "YaldaLeaderboardConfig". The core game reads only where the event's server
// record lives: the shared storage object `storageKey` of `collectionName`.
struct YaldaLeaderboardConfig {
  std::string collectionName;
  std::string storageKey;
};

inline void from_json(const nlohmann::json& j, YaldaLeaderboardConfig& c) {
  c.collectionName = j.value("collectionName", "");
  c.storageKey = j.value("storageKey", "");
}

// The seasonal event's server record. `EndTime` is in whole seconds.
struct YaldaRemoteDataModel {
  int32_t EndTime = 0;
  bool ShouldIconActive = false;
  bool ShouldShowResult = false;
};

inline void from_json(const nlohmann::json& j, YaldaRemoteDataModel& m) {
  m.EndTime = j.at("EndTime").get<int32_t>();
  m.ShouldIconActive = j.value("ShouldIconActive", false);
  m.ShouldShowResult = j.value("ShouldShowResult", false);
}

}  // namespace live_ops
