/*
 * Evaluates condition lists and runs the action of those that pass. For each record it takes the
 * checker's class name, finds or creates that checker, and hands it the record.
 */
#include "foundation/conditional_actions/conditional_action_manager.h"

#include "foundation/conditional_actions/condition_class_registry.h"

namespace foundation {

ConditionalActionManager::ConditionalActionManager() {
  ConditionClassRegistry::RegisterGameClasses();
}

void ConditionalActionManager::CheckConditions(const ActionConditionConfig& config) {
  // A null entry counts as a condition that fails, so it blocks the action.
  for (const auto& condition : config.Conditions)
    if (!condition || !CheckCondition(*condition)) return;
  // A copy, so that an action which replaces the configuration's own action still runs to its end.
  std::function<void()> act = config.ResultAct;
  if (act) act();
}

bool ConditionalActionManager::CheckCondition(const IConditionConfig& condition) {
  const ClassHandle<IConditionChecker> type = condition.ConditionCheckerType();
  auto cached = _conditionCheckers.find(type.registeredName);
  if (cached == _conditionCheckers.end()) {
    std::unique_ptr<IConditionChecker> checker = type.CreateInstance();
    // Nothing is cached for a failed creation, so the next call tries again.
    if (!checker) return false;
    cached = _conditionCheckers.emplace(type.registeredName, std::move(checker)).first;
  }
  return cached->second->Check(condition);
}

}  // namespace foundation
