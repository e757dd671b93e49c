#pragma once
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "platform/engine/game_object.h"

namespace live_ops {

// The tooltip that lists the rewards of a rank.
class LeaderboardGiftBox : public engine::Component {
 public:
  engine::Ref<engine::GameObject> rewardsRectTransform;

  // Adds one item per reward, in order, to those already there.
  void Initialize(const std::vector<foundation::ClaimRewardModel>& rewards);

 protected:
  void OnDestroy() override;

 private:
  void HandleIcon(const foundation::ClaimRewardModel& reward);
  bool _loaded = false;
};

}  // namespace live_ops
