#pragma once
#include "foundation/conditional_actions/i_condition_checker.h"

// One checker per condition record. "Now" is the local game clock and "today" its UTC date; the level
// is the one being played (completed levels + 1). A record whose dates or stored values cannot be read
// does not hold.
namespace foundation {

#define KASHI_CONDITION_CHECKER(Checker)                                                                   \
  class Checker : public IConditionChecker {                                                               \
   public:                                                                                                 \
    static constexpr const char* kClassName = "Features.ConditionalAction.Script.Logic.Checker." #Checker; \
    bool Check(const IConditionConfig& condition) override;                                                \
  };

KASHI_CONDITION_CHECKER(BoolConditionChecker)
KASHI_CONDITION_CHECKER(BoolPrefConditionChecker)
KASHI_CONDITION_CHECKER(BoolPrefValueConditionChecker)
KASHI_CONDITION_CHECKER(DailyEndPrefConditionChecker)
KASHI_CONDITION_CHECKER(DailyEndPrefPassConditionChecker)
KASHI_CONDITION_CHECKER(DateConditionChecker)
KASHI_CONDITION_CHECKER(DaysOfWeekConditionChecker)
KASHI_CONDITION_CHECKER(EndPrefConditonChacker)
KASHI_CONDITION_CHECKER(EndPrefPassedConditionChecker)
KASHI_CONDITION_CHECKER(LevelConditionChecker)
KASHI_CONDITION_CHECKER(MaxLevelCapConditionChecker)
KASHI_CONDITION_CHECKER(PeriodicLevelConditionChecker)
KASHI_CONDITION_CHECKER(PostActiveConditionChecker)
KASHI_CONDITION_CHECKER(TimeConditionChecker)
KASHI_CONDITION_CHECKER(WaitForDaysFromStartConditionChecker)

#undef KASHI_CONDITION_CHECKER

}  // namespace foundation
