/*
 * Shows one milestone: its gift icon, rewards, count label and completion tick, with a reward
 * preview that a tap toggles. MilestoneSetup gives the button its index, and each tap reports the
 * new state with that index to the subscribers. UpdateReferralRewardParent takes the same pair, so
 * a listener can pass it to several buttons to leave one preview showing.
 */
#include "home/referral/milestone_button.h"

#include <algorithm>

#include "foundation/rewards/reward_display_grid.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/media/particle_system.h"

namespace home {

int MilestoneButton::SubscribePopUpRewardOpened(PopUpRewardOpened listener) {
  // Ids count up and are not reused, so a late unsubscribe cannot remove another listener.
  _onPopUpRewardOpened.emplace_back(++_nextListenerId, std::move(listener));
  return _nextListenerId;
}

void MilestoneButton::UnsubscribePopUpRewardOpened(int id) {
  std::erase_if(_onPopUpRewardOpened, [id](const auto& entry) { return entry.first == id; });
}

void MilestoneButton::MilestoneSetup(const MilestoneConfig& config,
                                     std::shared_ptr<engine::Sprite> giftSprite, int setupIndex) {
  engine::GameObject* counts = popUpReferralCountParent.Get();
  // All labels are hidden first, so a repeated setup does not leave the previous one showing.
  if (counts)
    for (const auto& child : counts->children()) child->SetActive(false);
  index = setupIndex;
  if (foundation::RewardDisplayGrid* grid = rewardDisplayGrid.Get())
    engine::Spawn(grid, grid->DisplayRewardsAsync(config.rewards, 2, false));
  if (engine::Image* icon = iconImage.Get()) icon->sprite = std::move(giftSprite);
  // With three labels, an index from 0 to 2 shows one; -1 or 3 leaves all of them hidden.
  if (counts && index >= 0 && index < static_cast<int>(counts->children().size()))
    counts->children()[static_cast<size_t>(index)]->SetActive(true);
}

void MilestoneButton::Start() {
  // The preview's tap stays when the popup replaces the claim handlers: it sits on the icon's button
  // only until then, so it is added here, after the popup has set the button up.
  if (engine::Button* b = milestoneButton.Get())
    b->onClick.AddListener([this] { ToggleReferralRewardPopUp(); });
}

void MilestoneButton::ToggleReferralRewardPopUp() {
  _isPopUpOpen = !_isPopUpOpen;
  if (engine::GameObject* preview = popUpReferralRewardParent.Get()) preview->SetActive(_isPopUpOpen);
  // A copy: a listener may unsubscribe while it is told.
  auto listeners = _onPopUpRewardOpened;
  for (const auto& [id, listener] : listeners) listener(_isPopUpOpen, index);
}

void MilestoneButton::UpdateReferralCountParent(bool state) {
  if (engine::GameObject* counts = popUpReferralCountParent.Get()) counts->SetActive(state);
}

void MilestoneButton::UpdateReferralRewardParent(bool state, int raisedIndex) {
  // For state true and raisedIndex 2, the button with index 2 shows its preview and one with index
  // 0 hides it; state false hides both.
  if (engine::GameObject* preview = popUpReferralRewardParent.Get())
    preview->SetActive(raisedIndex == index ? state : false);
}

void MilestoneButton::ActiveEffect() {
  if (engine::GameObject* glow = effects.Get()) glow->SetActive(true);
  if (platform::ParticleSystem* particles = Particle.Get()) particles->Play();
}

void MilestoneButton::SetMilestoneAsComplete() {
  if (engine::GameObject* tick = milestoneTickImage.Get()) tick->SetActive(true);
}

void MilestoneButton::SetMilestoneAsUnComplete() {
  if (engine::GameObject* tick = milestoneTickImage.Get()) tick->SetActive(false);
}

}  // namespace home
