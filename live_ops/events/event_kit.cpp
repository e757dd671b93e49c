/*
 * Gives event code short paths to the live-ops container and the popup queue. The configuration
 * and button lookups both go through ActiveLiveOps, which initialises the container before it is
 * read, and both give null when there is nothing to find. Claiming a reward uses the popup manager
 * alone.
 */
#include "live_ops/events/event_kit.h"

#include <exception>

#include "core_game/services/core_game_services.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/event_button_activator.h"
#include "platform/engine/log.h"

namespace live_ops {

std::shared_ptr<LiveOpsSubContainer> ActiveLiveOps() {
  std::shared_ptr<LiveOpsSubContainer> liveOps = core_game::CoreGameServices::LiveOpsSubContainer();
  // Runs on each lookup, so callers need not care whether the container has been initialised yet.
  if (liveOps) liveOps->Init();
  return liveOps;
}

std::shared_ptr<BaseLiveOpsEventConfig> ActiveEventConfig(std::type_index configClass) {
  std::shared_ptr<LiveOpsSubContainer> liveOps = ActiveLiveOps();
  if (!liveOps || !liveOps->EventModelCollection.ContainsKey(configClass)) return nullptr;
  return liveOps->EventModelCollection.Item(configClass)->config;
}

engine::GameObject* ActiveEventButton(std::type_index configClass) {
  std::shared_ptr<LiveOpsSubContainer> liveOps = ActiveLiveOps();
  return liveOps && liveOps->EventButtonActivator
             ? liveOps->EventButtonActivator->GetActiveButton(configClass)
             : nullptr;
}

foundation::ClaimRewardPopup* ClaimEventReward(std::vector<foundation::ClaimRewardModel> rewards,
                                               bool byForce) {
  using foundation::ClaimRewardPopup;
  std::shared_ptr<foundation::PopupManager> popups = foundation::FoundationServices::PopupManager();
  if (!popups) return nullptr;
  ClaimRewardPopup* popup = nullptr;
  // A failure to make the popup is logged and leaves the pointer null, so the caller gets null and
  // not an exception.
  try {
    popup = byForce ? popups->ShowPopupByForce<ClaimRewardPopup>(ClaimRewardPopup::PopupKey)
                    : popups->ShowPopup<ClaimRewardPopup>(ClaimRewardPopup::PopupKey);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("The reward popup cannot be shown: ") + e.what());
  }
  // Without a popup nothing is granted here, so a caller that gets null still owes the rewards.
  if (popup) popup->ClaimReward(std::move(rewards), foundation::RewardContext::Home);
  return popup;
}

}  // namespace live_ops
