#pragma once
#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// A server procedure's answer {"Result": true}.
struct BoolResult {
  bool Result = false;
};
KASHI_JSON_RECORD(BoolResult, Result)

}  // namespace foundation
