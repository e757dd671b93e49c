#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "foundation/popups/animations/ui_animation_base.h"

namespace foundation {

// The configuration asset "UIAnimationRepo": every popup animation the templates name, by key.
// {"animations": [{"$type": "<kind's class name>", "key": "...", ...}, ...]}
struct UIAnimationRepo {
  std::vector<std::unique_ptr<UIAnimationBase>> animations;

  // The first animation whose key equals `key` exactly, or null.
  UIAnimationBase* Get(std::string_view key) const;
};

// An entry naming a class this build does not know is left out (with a warning), not fatal.
void from_json(const nlohmann::json& json, UIAnimationRepo& repo);

}  // namespace foundation
