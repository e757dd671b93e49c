#pragma once

namespace engine {

// Held while the game waits on the world outside the process (a network exchange in flight). A counted
// headless run races its frames, except while one is held: then it keeps the wall clock, so an answer
// costs the frames it would cost a player however loaded the machine is, and the game's time limits on
// answers mean what they say.
class OutsideWait {
 public:
  OutsideWait();
  ~OutsideWait();
  OutsideWait(const OutsideWait&) = delete;
  OutsideWait& operator=(const OutsideWait&) = delete;

  static bool Any();
};

}  // namespace engine
