#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"
#include "platform/engine/task.h"

namespace home {

// The body of "claim_reward_as_referred": the code the player entered.
struct ReferrerData {
  std::string Id;
};
KASHI_JSON_RECORD(ReferrerData, Id)

// The answers of the referral procedures, {"Result": ...} (the count's is foundation::IntResultModel).
struct StringResultModel {
  std::string Result;
};
KASHI_JSON_RECORD(StringResultModel, Result)
struct BoolResultModel {
  bool Result = false;
};
KASHI_JSON_RECORD(BoolResultModel, Result)

// The game server's referral procedures and the referral keys of the preferences store. Unlike the
// other server wrappers, nothing here is caught: no client or session, an error answer or an unreadable
// one fails the task, and the caller decides what the player sees.
class ReferralProcedures {
 public:
  // The player's own code, cached after the server's first answer.
  static constexpr const char* PlayerReferralIdKey = "PlayerReferralId";
  // Players credited to this player as a referrer, summed over every answer of "claim_reward_as_referrer".
  static constexpr const char* TotalReferralCountKey = "TotalReferralCount";
  // The requiredReferrals of the milestone claimed last.
  static constexpr const char* LastClaimedMilestoneKey = "LastClaimedMilestone";

  // "get_my_referral_code": the player's code.
  static engine::Task<std::string> GetReferralId();
  // "claim_reward_as_referrer": the referrals credited since the last call; a negative count fails. The
  // server counts each referral once, so the caller must add the answer to the total
  // (UpdateReferralProgress).
  static engine::Task<int> GetUnclaimedReferrerReward();
  // GetUnclaimedReferrerReward, its answer added to the total at once: the new referrals. The server
  // has counted them as handed out once it answers, so run it in a task no screen owns, or closing the
  // screen can drop them for good.
  static engine::Task<int> CollectNewReferrals();
  // "has_claimed_referred": whether this player has entered a code the server accepted.
  static engine::Task<bool> HasClaimedReferredReward();
  // "claim_reward_as_referred" with `referrerId`: whether the server accepted it now (the first element
  // of its answer list; false for an empty list).
  static engine::Task<bool> ClaimReferredReward(std::string referrerId);

  // "TotalReferralCount" += `newReferrals` (nothing for a count below 1), saved at once.
  static void UpdateReferralProgress(int newReferrals);
  // The stored total, 0 when absent, range-checked.
  static int TotalReferralCount();
};

}  // namespace home
