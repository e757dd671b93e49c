#pragma once
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "home/lucky_plant/lucky_plant_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Text;
}
namespace foundation {
class RewardDisplayGrid;
}

namespace home {

// One row of the lucky-plant popup: a step's number and rewards, ticked once paid, locked until reached.
class LuckyPlantMilestoneButton : public engine::Component {
 public:
  engine::Ref<foundation::RewardDisplayGrid> rewardsParent;
  engine::Ref<engine::GameObject> lockOverlay;
  engine::Ref<engine::Text> stepCount;
  engine::Ref<engine::GameObject> tickImage;
  engine::Ref<engine::GameObject> StepCounterImage;

  engine::Task<> Setup(LuckyPlantModel model, int index, bool isLocked, bool isClaimed);
  engine::Task<> InitializeRewardsInPopUp(std::vector<foundation::ClaimRewardModel> rewards);

 private:
  LuckyPlantModel _model;
  std::vector<engine::Ref<engine::GameObject>> _spawnedRewards;
};

}  // namespace home
