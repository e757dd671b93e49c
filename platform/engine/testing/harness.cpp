/*
 * Drives the test world in equal steps, with 1e-9 s of slack so that rounding adds no extra step,
 * and searches its scenes in order.
 */
#include "platform/engine/testing/harness.h"

namespace engine::testkit {

Harness::Harness() {}

void Harness::RunFor(double seconds, double dt) {
  double elapsed = 0;
  while (elapsed + 1e-9 < seconds) {
    Step(dt);
    elapsed += dt;
  }
}

GameObject* Harness::Find(std::string_view path) const {
  for (Scene* s : const_cast<World&>(_world).scenes().AllScenes())
    if (GameObject* g = s->Find(path)) return g;
  return nullptr;
}

}  // namespace engine::testkit
