#pragma once
#include <map>
#include <memory>
#include <string>

#include "foundation/conditional_actions/action_condition_config.h"
#include "foundation/conditional_actions/i_condition_checker.h"
#include "foundation/conditional_actions/i_condition_config.h"

namespace foundation {

// Runs a configuration's action when every one of its conditions holds. Checkers are made on the first
// condition of their kind and kept for the life of the manager.
class ConditionalActionManager {
 public:
  ConditionalActionManager();
  ConditionalActionManager(const ConditionalActionManager&) = delete;
  ConditionalActionManager& operator=(const ConditionalActionManager&) = delete;

  // Stops at the first condition that does not hold, so later checkers are neither asked nor made.
  // An empty list holds. The caller sets ResultAct first; an unset action is simply not run.
  void CheckConditions(const ActionConditionConfig& config);
  // False when the record's checker class is not one this build can make, on every call.
  bool CheckCondition(const IConditionConfig& condition);

 private:
  std::map<std::string, std::unique_ptr<IConditionChecker>> _conditionCheckers;
};

}  // namespace foundation
