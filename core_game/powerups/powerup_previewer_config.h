/*
 * Reads the preview popups from JSON into a map keyed by powerup type. The map's from_json parses
 * each key as a type name and passes the value to the model's from_json, which fills the show
 * conditions and then the texts and image key. An unknown type name throws, leaving the entries
 * read before it in the map.
 */
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "core_game/model/json_fields.h"
#include "core_game/powerups/powerup_type.h"
#include "foundation/conditional_actions/action_condition_config.h"

namespace core_game {

// The preview popup of a powerup reached at its start level, shown when its conditions hold.
struct PowerupPreviewerModel : foundation::ActionConditionConfig {
  std::string titleText;
  std::string subTitleText;
  std::string descrption;
  std::string imageKey;
};

// The configuration asset "PowerupPreviewerConfig". Keys are the powerup types by name.
struct PowerupPreviewerConfig {
  static constexpr const char* kKey = "PowerupPreviewerConfig";
  std::map<PowerupType, PowerupPreviewerModel> PowerupPreviewrModels;
};

inline void from_json(const nlohmann::json& j, PowerupPreviewerModel& m) {
  // The inherited conditions come from the same JSON object as the texts, not from a nested one.
  foundation::from_json(j, static_cast<foundation::ActionConditionConfig&>(m));
  json_fields::Read(j, "titleText", m.titleText);
  json_fields::Read(j, "subTitleText", m.subTitleText);
  json_fields::Read(j, "descrption", m.descrption);
  json_fields::Read(j, "imageKey", m.imageKey);
}

inline void from_json(const nlohmann::json& j, PowerupPreviewerConfig& c) {
  json_fields::RequireObject(j, "PowerupPreviewerConfig");
  c.PowerupPreviewrModels.clear();
  // A missing map is accepted and means no previews, since earlier entries are already cleared.
  if (!j.contains("PowerupPreviewrModels")) return;
  for (const auto& [name, model] : j.at("PowerupPreviewrModels").items()) {
    const auto type = foundation::EnumUtils<PowerupType>::Parse(name);
    if (!type) throw std::invalid_argument("PowerupPreviewerConfig: \"" + name + "\" is not a PowerupType");
    from_json(model, c.PowerupPreviewrModels[*type]);
  }
}

}  // namespace core_game
