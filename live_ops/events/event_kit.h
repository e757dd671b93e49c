#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "live_ops/events/base_live_ops_event_config.h"

namespace engine {
class GameObject;
}
namespace foundation {
class ClaimRewardPopup;
}

// What every event's own code reaches for: its loaded configuration while it is active, its button on
// the home screen and its rewards.
namespace live_ops {

class LiveOpsSubContainer;

// This run's live-ops container, initialised; null before the containers exist.
std::shared_ptr<LiveOpsSubContainer> ActiveLiveOps();

// The configuration the active event of that class was loaded with; null while it is not active.
std::shared_ptr<BaseLiveOpsEventConfig> ActiveEventConfig(std::type_index configClass);
template <class Config>
std::shared_ptr<Config> ActiveEventConfig() {
  return std::dynamic_pointer_cast<Config>(ActiveEventConfig(typeid(Config)));
}

// The event's button on the home screen's bars, or null.
engine::GameObject* ActiveEventButton(std::type_index configClass);

// Shows "ClaimReward" (at the front of the queue when `byForce`) and grants the list in the home
// context. Null when the popup cannot be made; ask the popup's Granted() whether the list was paid.
foundation::ClaimRewardPopup* ClaimEventReward(std::vector<foundation::ClaimRewardModel> rewards,
                                               bool byForce = false);

}  // namespace live_ops
