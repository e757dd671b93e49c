/*
 * Writes the settings as JSON text, in to_json's field order because ordered_json keeps it.
 */
#include "core_game/model/game_config.h"

namespace core_game {

std::string GameConfig::ExportConfig() const {
  return nlohmann::ordered_json(*this).dump();
}

std::string GameConfig::ExportEscapedConfig() const {
  return nlohmann::json(ExportConfig()).dump();
}

}  // namespace core_game
