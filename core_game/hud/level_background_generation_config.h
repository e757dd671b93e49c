#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core_game/model/json_fields.h"

namespace core_game {

struct LevelBackgroundGenerationModel {
  std::string LevelThemeKey;
  // Key of the background's object template.
  std::string BackgroundKey;
};

// The configuration asset "LevelBackgroundGenerationConfig": the backdrop behind the board for each
// level theme, and the one used for a theme it does not list.
struct LevelBackgroundGenerationConfig {
  static constexpr const char* ConfigKey = "LevelBackgroundGenerationConfig";
  std::string DefaultKey;
  std::vector<LevelBackgroundGenerationModel> Models;
};

inline void from_json(const nlohmann::json& j, LevelBackgroundGenerationModel& m) {
  json_fields::Read(j, "LevelThemeKey", m.LevelThemeKey);
  json_fields::Read(j, "BackgroundKey", m.BackgroundKey);
}
inline void from_json(const nlohmann::json& j, LevelBackgroundGenerationConfig& c) {
  json_fields::Read(j, "DefaultKey", c.DefaultKey);
  json_fields::Read(j, "Models", c.Models);
}

}  // namespace core_game
