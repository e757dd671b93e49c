#pragma once

namespace foundation {

// Runs configured actions when their conditions hold. Minimal for now: holds its place in MainContainer's
// creation order and checks nothing yet.
class ConditionalActionManager {
 public:
  ConditionalActionManager() = default;
  ConditionalActionManager(const ConditionalActionManager&) = delete;
  ConditionalActionManager& operator=(const ConditionalActionManager&) = delete;
};

}  // namespace foundation
