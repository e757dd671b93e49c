#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "home/referral/referral_code_config.h"
#include "platform/engine/game_object.h"

namespace engine {
class Button;
class Image;
struct Sprite;
}  // namespace engine
namespace foundation {
class RewardDisplayGrid;
}
namespace platform {
class ParticleSystem;
}

namespace home {

// One milestone on the referral bar: its icon, the tick once claimed, the count labels under the bar,
// the claimable highlight, and a preview of its rewards that its own tap opens and closes.
class MilestoneButton : public engine::Component {
 public:
  engine::Ref<engine::Button> milestoneButton;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::GameObject> milestoneTickImage;
  // One child per milestone position, each the label of that milestone's count.
  engine::Ref<engine::GameObject> popUpReferralCountParent;
  engine::Ref<engine::GameObject> popUpReferralRewardParent;
  engine::Ref<foundation::RewardDisplayGrid> rewardDisplayGrid;
  engine::Ref<engine::GameObject> effects;
  engine::Ref<platform::ParticleSystem> Particle;
  int index = 0;

  // (isOpening, index): the preview of this button was opened or closed by its tap.
  using PopUpRewardOpened = std::function<void(bool, int)>;
  // Returns the subscription's id, for UnsubscribePopUpRewardOpened.
  int SubscribePopUpRewardOpened(PopUpRewardOpened listener);
  void UnsubscribePopUpRewardOpened(int id);

  void MilestoneSetup(const MilestoneConfig& config, std::shared_ptr<engine::Sprite> giftSprite, int index);
  void ToggleReferralRewardPopUp();
  // Shows or hides the count labels.
  void UpdateReferralCountParent(bool state);
  // Shows or hides the reward preview; `raisedIndex` is the button whose tap asked.
  void UpdateReferralRewardParent(bool state, int raisedIndex);
  // The claimable highlight on.
  void ActiveEffect();
  void SetMilestoneAsComplete();
  void SetMilestoneAsUnComplete();

  bool isPopUpOpen() const { return _isPopUpOpen; }

 protected:
  void Start() override;

 private:
  bool _isPopUpOpen = false;
  int _nextListenerId = 0;
  std::vector<std::pair<int, PopUpRewardOpened>> _onPopUpRewardOpened;
};

}  // namespace home
