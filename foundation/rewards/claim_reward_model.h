#pragma once
#include "foundation/rewards/reward_type.h"
#include "foundation/utils/json_serialization_utility.h"
#include "foundation/utils/time_span_wrapper.h"

namespace foundation {

// One reward as features configure it: a count for counted rewards, a duration for timed ones.
struct ClaimRewardModel {
  RewardType Type = RewardType::coin;
  int value = 0;
  TimeSpanWrapper duration;

  bool ShowValueField() const { return !IsTimedReward(Type); }
  bool ShowDurationField() const { return IsTimedReward(Type); }
  // The whole seconds of the duration, truncated: what granting or showing a timed reward writes
  // into `value`.
  int DurationSeconds() const;
};
KASHI_JSON_RECORD(ClaimRewardModel, Type, value, duration)

}  // namespace foundation
