#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/json_number.h"

namespace online::event_server {

// Reads one member of a configuration record: absent or null leaves the field as it is. The library
// keeps this helper of its own so that it depends on nothing of the game.
template <class T>
void ReadMember(const nlohmann::json& json, const char* name, T& field) {
  if (!json.is_object()) throw std::invalid_argument("a JSON object was expected");
  auto it = json.find(name);
  if (it != json.end() && !it->is_null()) engine::GetNumberChecked(*it, name, field);
}

}  // namespace online::event_server
