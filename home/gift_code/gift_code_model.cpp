/*
 * Vets a gift's rewards as a whole: one unknown type or negative amount refuses them all, while an
 * empty list passes, so callers test for that themselves.
 */
#include "home/gift_code/gift_code_model.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/utils/enum_utils.h"

namespace home {

bool GiftCodeModel::HoldsOnlyGrantableRewards() const {
  return std::all_of(rewards.begin(), rewards.end(), [](const foundation::ClaimRewardModel& reward) {
    if (foundation::EnumUtils<foundation::RewardType>::NameOf(reward.Type).empty()) return false;
    if (!foundation::IsTimedReward(reward.Type)) return reward.value >= 0;
    // Granting a timed reward writes its whole seconds as an int.
    const auto& d = reward.duration;
    if (d.days < 0 || d.hours < 0 || d.minutes < 0 || d.seconds < 0) return false;
    // Summed in 64 bits so the limit can be tested: 30,000 days is 2,592,000,000 seconds, too many
    // for a 32-bit int, and is refused.
    const int64_t seconds = d.days * 86400LL + d.hours * 3600LL + d.minutes * 60LL + d.seconds;
    return seconds <= std::numeric_limits<int>::max();
  });
}

}  // namespace home
