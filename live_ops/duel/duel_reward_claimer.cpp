/*
 * Pays any owed duel rewards once, when the component starts.
 */
#include "live_ops/duel/duel_reward_claimer.h"

#include "live_ops/duel/duel_logic.h"

namespace live_ops {

void DuelRewardClaimer::Start() {
  DuelLogic::ClaimOwedRewards();
}

}  // namespace live_ops
