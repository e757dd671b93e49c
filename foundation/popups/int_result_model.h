#pragma once
#include <cstdint>

#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// A server procedure's answer {"Result": 12}.
struct IntResultModel {
  int32_t Result = 0;
};
KASHI_JSON_RECORD(IntResultModel, Result)

}  // namespace foundation
