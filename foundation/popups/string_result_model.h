#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// A server procedure's answer {"Result": "text"}.
struct StringResultModel {
  std::string Result;
};
KASHI_JSON_RECORD(StringResultModel, Result)

}  // namespace foundation
