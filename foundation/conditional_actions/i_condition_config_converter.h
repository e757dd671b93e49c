#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "foundation/conditional_actions/i_condition_config.h"

namespace foundation {

// The JSON form of a condition list: [{"type": full class name, "data": {fields}}, ...].
class IConditionConfigConverter {
 public:
  // Elements whose "type" names no condition record, or whose "data" is missing or null, are dropped
  // and the rest still read: data written by a newer build must not break this one. Anything but an
  // array, an element that is not an object or has no string "type", and data of the wrong shape for
  // a known record all throw (nlohmann's type_error, or std::invalid_argument for data that is not an
  // object): a mis-authored condition must not silently fall away and open what it guards.
  static std::vector<std::shared_ptr<IConditionConfig>> Read(const nlohmann::json& json);
  // Null entries are left out.
  static nlohmann::ordered_json Write(const std::vector<std::shared_ptr<IConditionConfig>>& conditions);
};

}  // namespace foundation
