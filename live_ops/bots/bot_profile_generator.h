#pragma once

namespace live_ops {

// Makes the bots' profiles. Its constructor sets no state; kept across a restart.
class BotProfileGenerator {
 public:
  BotProfileGenerator() = default;
  BotProfileGenerator(const BotProfileGenerator&) = delete;
  BotProfileGenerator& operator=(const BotProfileGenerator&) = delete;
};

}  // namespace live_ops
