/*
 * Counts the live OutsideWait objects in one process-wide atomic, so overlapping waits keep Any
 * true until the last one ends.
 */
#include "platform/engine/outside_wait.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<int> held{0};

}  // namespace

OutsideWait::OutsideWait() {
  ++held;
}
OutsideWait::~OutsideWait() {
  --held;
}
bool OutsideWait::Any() {
  return held.load() > 0;
}

}  // namespace engine
