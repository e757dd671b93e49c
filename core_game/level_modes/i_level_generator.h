#pragma once

namespace core_game {

// A level mode (the main progression, the seasonal event, the duel). Its operations come with the
// level modes; MainContainer only keeps the instances and the current one.
class ILevelGenerator {
 public:
  virtual ~ILevelGenerator() = default;
};

}  // namespace core_game
