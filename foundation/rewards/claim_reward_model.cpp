/*
 * Converts a reward's duration to whole seconds; 1.5 seconds becomes 1.
 */
#include "foundation/rewards/claim_reward_model.h"

namespace foundation {

int ClaimRewardModel::DurationSeconds() const {
  return static_cast<int>(duration.GetTimeSpan().ticks / TimeSpan::TicksPerSecond);
}

}  // namespace foundation
