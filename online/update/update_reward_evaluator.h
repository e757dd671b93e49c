#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "foundation/rewards/reward_context.h"
#include "online/update/game_version_detail.h"

namespace online {

// The one-time reward for running a newer build than the last one this device settled. Made by
// MainMenuContainer with each main-menu scene, which evaluates it once the scene has started.
class UpdateRewardEvaluator {
 public:
  // Queues the "ClaimReward" popup under `title` and grants the rewards through it.
  using RewardClaimer =
      std::function<void(const std::string& title, const std::vector<foundation::ClaimRewardModel>& rewards,
                         foundation::RewardContext context)>;

  // The title of the reward popup: "update reward", its second word joined by a zero-width non-joiner.
  static constexpr const char* kRewardTitle = "جایزه به\u200Cروزرسانی";

  UpdateRewardEvaluator() = default;
  UpdateRewardEvaluator(const UpdateRewardEvaluator&) = delete;
  UpdateRewardEvaluator& operator=(const UpdateRewardEvaluator&) = delete;

  void Evaluate();
  void EvaluateReward(int storedBundleVersion);

  // The game's reward popup installs itself here. Until one is, a due reward is kept for a later run
  // rather than settled without being paid.
  static void SetRewardClaimer(RewardClaimer claimer);

 private:
  // Held from Evaluate until the reward is granted, else until the evaluator goes.
  std::shared_ptr<GameVersionDetail> _gameVersionDetail;
  std::string _currentBundleVersionCodeToken = "Current_Bundle_Version_Code";
};

}  // namespace online
