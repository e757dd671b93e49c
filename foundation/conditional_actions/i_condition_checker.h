#pragma once

namespace foundation {

class IConditionConfig;

// Stateless: the manager keeps one instance per class and shares it between every configuration.
class IConditionChecker {
 public:
  virtual ~IConditionChecker() = default;
  // Given only records of the checker's own kind; any other record does not hold.
  virtual bool Check(const IConditionConfig& condition) = 0;
};

}  // namespace foundation
