#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "core_game/model/json_fields.h"
#include "core_game/powerups/powerup_type.h"

namespace core_game {

// One pack of a powerup for coins.
struct PowerupPurchaseModel {
  std::string Title;
  std::string Description;
  int Price = 0;
  // Texture key of the powerup's picture.
  std::string iconKey;
};

// The configuration asset "PowerupPurchaseConfig". Keys are the powerup types by name.
struct PowerupPurchaseConfig {
  std::map<PowerupType, PowerupPurchaseModel> PowerupPurchaseModels;
};

inline void from_json(const nlohmann::json& j, PowerupPurchaseModel& m) {
  json_fields::Read(j, "Title", m.Title);
  json_fields::Read(j, "Description", m.Description);
  json_fields::Read(j, "Price", m.Price);
  json_fields::Read(j, "iconKey", m.iconKey);
}

inline void from_json(const nlohmann::json& j, PowerupPurchaseConfig& c) {
  json_fields::RequireObject(j, "PowerupPurchaseConfig");
  c.PowerupPurchaseModels.clear();
  if (!j.contains("PowerupPurchaseModels")) return;
  for (const auto& [name, model] : j.at("PowerupPurchaseModels").items()) {
    const auto type = foundation::EnumUtils<PowerupType>::Parse(name);
    if (!type) throw std::invalid_argument("PowerupPurchaseConfig: \"" + name + "\" is not a PowerupType");
    c.PowerupPurchaseModels[*type] = model.get<PowerupPurchaseModel>();
  }
}

}  // namespace core_game
