#pragma once
#include <string_view>

#include "platform/engine/world.h"

namespace engine::testkit {

// A world driven by a manual clock, for tests: nothing depends on the wall clock.
class Harness {
 public:
  static constexpr double kFrame = 1.0 / 60;
  Harness();
  World& world() { return _world; }
  void Step(double dt = kFrame) { _world.Step(dt); }
  void Frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) Step(dt);
  }
  // Steps whole frames of `dt` until at least `seconds` have passed.
  void RunFor(double seconds, double dt = kFrame);
  // An object by path from the root of any loaded scene (or the persistent one), or null.
  GameObject* Find(std::string_view path) const;

 private:
  World _world;
};

}  // namespace engine::testkit
