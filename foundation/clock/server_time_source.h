#pragma once
#include <functional>
#include <optional>

#include "foundation/clock/server_time_response.h"
#include "platform/engine/task.h"

namespace foundation {

// Where the clock learns the server's time. The game server lies above this layer, so the composition
// root fills this in; without it the server's time is never learnt.
struct ServerTimeSource {
  // Whether the server answers within `timeout` seconds.
  std::function<engine::Task<bool>(float timeout)> isReachable;
  // The server's current time, or nothing when it did not tell it.
  std::function<engine::Task<std::optional<ServerTimeResponse>>()> fetchTime;

  static void Set(ServerTimeSource source);
  static const ServerTimeSource& Get();
};

}  // namespace foundation
