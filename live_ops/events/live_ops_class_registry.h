#pragma once

namespace live_ops {

// The live-ops classes that data may name: the configuration loaders the registry asset lists, and
// the event configurations remote configuration may replace.
class LiveOpsClassRegistry {
 public:
  // Safe to call more than once. A new event adds its loader and configuration here.
  static void RegisterGameClasses();
};

}  // namespace live_ops
