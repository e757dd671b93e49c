#pragma once
#include <cstdint>

#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// The answer of "get_server_unix_time": the server's current UTC time, already in the game's ticks
// (100 ns since 0001-01-01), despite the procedure's name.
struct ServerTimeResponse {
  int64_t server_time = 0;
};
KASHI_JSON_RECORD(ServerTimeResponse, server_time)

}  // namespace foundation
