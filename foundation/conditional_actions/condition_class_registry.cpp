/*
 * Fills the engine's class registry with the condition records and their checkers, so that both
 * can be created from their full names. Records are looked up when a condition list is read from
 * JSON, and checkers when ConditionalActionManager first meets their kind. Both of those users
 * call RegisterGameClasses themselves, so neither depends on the other having run first.
 */
#include "foundation/conditional_actions/condition_class_registry.h"

#include "foundation/conditional_actions/condition_checkers.h"
#include "foundation/conditional_actions/condition_configs.h"
#include "platform/engine/class_registry.h"

namespace foundation {

namespace {

template <class Record, class Checker>
void RegisterPair() {
  // Compares the characters, not the pointers, at compile time. A record naming a checker other
  // than the one paired with it stops the build instead of failing when its condition is
  // evaluated.
  static_assert(std::string_view(Record::kCheckerClassName) == std::string_view(Checker::kClassName));
  engine::ClassRegistry::Register<IConditionConfig, Record>(Record::kClassName);
  engine::ClassRegistry::Register<IConditionChecker, Checker>(Checker::kClassName);
}

}  // namespace

// A new kind of condition needs its line here as well as its record and checker.
void ConditionClassRegistry::RegisterGameClasses() {
  RegisterPair<BoolConditionConfig, BoolConditionChecker>();
  RegisterPair<BoolPrefConditionConfig, BoolPrefConditionChecker>();
  RegisterPair<BoolPrefValueConditionConfig, BoolPrefValueConditionChecker>();
  RegisterPair<DailyEndPrefConditionConfig, DailyEndPrefConditionChecker>();
  RegisterPair<DailyEndPrefPassConditionConfig, DailyEndPrefPassConditionChecker>();
  RegisterPair<DateConditionConfig, DateConditionChecker>();
  RegisterPair<DaysOfWeekCondition, DaysOfWeekConditionChecker>();
  RegisterPair<EndPrefConditionConfig, EndPrefConditonChacker>();
  RegisterPair<EndPrefPassedConditionConfig, EndPrefPassedConditionChecker>();
  RegisterPair<LevelConditionConfig, LevelConditionChecker>();
  RegisterPair<MaxLevelCapCondition, MaxLevelCapConditionChecker>();
  RegisterPair<PeriodicLevelConditionConfig, PeriodicLevelConditionChecker>();
  RegisterPair<PostActiveConditionConfig, PostActiveConditionChecker>();
  RegisterPair<TimeConditionConfig, TimeConditionChecker>();
  RegisterPair<WaitForDaysFromConditionConfig, WaitForDaysFromStartConditionChecker>();
}

}  // namespace foundation
