#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core_game/model/json_fields.h"

namespace core_game {

struct WinThemeModel {
  // The reward picture's texture key.
  std::string RewardKey;
};

struct WinPopUpUiModel {
  std::string LevelThemeKey;
  core_game::WinThemeModel WinThemeModel;
};

// The configuration asset "WinPopupConfig": the reward picture of each level theme.
struct WinPopupConfig {
  std::vector<WinPopUpUiModel> Models;
};

inline void from_json(const nlohmann::json& j, WinThemeModel& m) {
  json_fields::Read(j, "RewardKey", m.RewardKey);
}
inline void from_json(const nlohmann::json& j, WinPopUpUiModel& m) {
  json_fields::Read(j, "LevelThemeKey", m.LevelThemeKey);
  json_fields::Read(j, "WinThemeModel", m.WinThemeModel);
}
inline void from_json(const nlohmann::json& j, WinPopupConfig& c) {
  json_fields::Read(j, "Models", c.Models);
}

}  // namespace core_game
