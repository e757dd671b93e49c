#pragma once
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine/json_number.h"

// Helpers shared by the records' JSON forms. The forms are templates over the JSON type so that the
// same code reads and writes both nlohmann::json and nlohmann::ordered_json (which keeps the records'
// field order when a file is written). Members absent from a text keep the record's defaults.
namespace core_game::json_fields {

template <class J>
void RequireObject(const J& j, const char* record) {
  if (!j.is_object())
    throw std::invalid_argument(std::string(record) + ": expected a JSON object, got " + j.type_name());
}

template <class J, class T>
void Read(const J& j, const char* name, T& field) {
  auto it = j.find(name);
  if (it != j.end()) engine::GetNumberChecked(*it, name, field);
}

// The shortest decimal form of a float (12.66 rather than 12.659999847412109).
inline double Float(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

}  // namespace core_game::json_fields
