/*
 * Reads the table from scene type to scene key, replacing what the config held; a missing or null
 * table leaves it empty.
 */
#include "foundation/loading/loading_config.h"

#include <stdexcept>

namespace foundation {

void from_json(const nlohmann::json& json, LoadingConfig& config) {
  config.SceneKeyCollection.clear();
  auto it = json.find("SceneKeyCollection");
  if (it == json.end() || it->is_null()) return;
  for (const auto& [number, key] : it->items()) {
    size_t used = 0;
    const int value = std::stoi(number, &used);
    // stoi stops at the first non-digit: "1x" gives 1 with one character used of two, and is
    // refused.
    if (used != number.size()) throw std::invalid_argument("scene type \"" + number + "\" is not a number");
    config.SceneKeyCollection[static_cast<SceneType>(value)] = key.get<std::string>();
  }
}

}  // namespace foundation
