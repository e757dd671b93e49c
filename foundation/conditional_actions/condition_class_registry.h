#pragma once

namespace foundation {

// The names under which data may name condition records and checkers; nothing else resolves from a
// condition list's "type". Safe to call more than once.
class ConditionClassRegistry {
 public:
  static void RegisterGameClasses();
};

}  // namespace foundation
