#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/loading/scene_type.h"

namespace foundation {

// The configuration asset "LoadingConfig": which scene each content-scene type loads.
// {"SceneKeyCollection": {"0": "MainMenu", "1": "CoreGame"}}, keyed by the type's number.
struct LoadingConfig {
  std::map<SceneType, std::string> SceneKeyCollection;
};

void from_json(const nlohmann::json& json, LoadingConfig& config);

}  // namespace foundation
