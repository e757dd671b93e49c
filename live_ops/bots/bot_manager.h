#pragma once

namespace live_ops {

// The competition bots. Its constructor sets no state; kept across a restart.
class BotManager {
 public:
  BotManager() = default;
  BotManager(const BotManager&) = delete;
  BotManager& operator=(const BotManager&) = delete;
};

}  // namespace live_ops
