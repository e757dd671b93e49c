#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/rewards/claim_reward_model.h"
#include "foundation/rewards/reward_context.h"
#include "foundation/rewards/reward_display_grid.h"
#include "foundation/rewards/reward_popup_asset_key_repo.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace foundation {

// The one way every reward is granted (popup key "ClaimReward"). ClaimReward writes every reward to
// the player data and starts the cloud backup before anything is shown, so the grant is safe from the
// first moment; then the confetti, the claim sound and the cells, one after another, show it. A list
// that cannot be granted whole (a type without an icon, an unknown type, a coin reward without its
// counter) grants nothing and starts no backup; the reason goes to the log.
class ClaimRewardPopup : public BasePopupController {
 public:
  static constexpr const char* PopupKey = "ClaimReward";
  static constexpr float kPartySeconds = 1.5f;

  engine::Ref<engine::RectTransform> rewardsRectTransform;
  engine::Ref<engine::RectTransform> mainTransform;
  engine::Ref<engine::RectTransform> title;
  engine::Ref<engine::RectTransform> gridLayoutGroup;
  engine::Ref<engine::Text> titleText;
  engine::Ref<RewardDisplayGrid> rewardDisplayGrid;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void Init();
  void ResizeTitle();
  void ResizeGridLayoutGroup();
  // Returns at once: the grant is done by then, the showing goes on with the popup.
  void ClaimReward(std::vector<ClaimRewardModel> rewards, RewardContext context);
  // ClaimReward wrote its rewards (a caller that must know, as a purchase does, asks right after it).
  bool Granted() const { return _granted; }
  void SetTitle(const std::string& text);
  engine::Task<> PlayPartyEffect();
  void SaveReward(ClaimRewardModel& reward, RewardContext context);
  void TestPopup();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<> ClaimRewardAsync(std::vector<ClaimRewardModel> rewards, RewardContext context);
  // Throws what would stop the grant, before any reward is written.
  void CheckGrantable(const std::vector<ClaimRewardModel>& rewards, RewardContext context);
  static void Rescale(const engine::Ref<engine::RectTransform>& target, float k);

  std::string _baseReward;
  std::shared_ptr<const RewardPopupAssetKeyRepo> _keyRepo;
  bool _isInitialized = false;
  bool _granted = false;
};

}  // namespace foundation
