#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "foundation/rewards/reward_popup_asset_key_repo.h"
#include "foundation/rewards/reward_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/grid_layout_group.h"

namespace foundation {

// Lists rewards as cells, one after another, each growing in before the next appears.
class RewardDisplayGrid : public engine::Component {
 public:
  static constexpr const char* KeyRepoKey = "RewardPopupAssetKeyRepo";
  static constexpr const char* RewardBackKey = "RewardBack";
  static constexpr float kCellEntranceSeconds = 0.6f;

  engine::Ref<engine::RectTransform> rewardsParent;
  engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
  engine::Color textColor = engine::Color::White();
  std::shared_ptr<engine::Sprite> rewardBackGround;

  // Kind 1 cells come from "Base-Reward", kind 2 from "Base-Reward2"; the first template taken stays.
  void Init(int baseRewardType);
  // The icon of a reward type: AssetNotFound or a key-not-found std::out_of_range when it has none.
  std::shared_ptr<engine::Sprite> LoadIcon(RewardType type);
  engine::Task<> DisplayRewardsAsync(std::vector<ClaimRewardModel> rewards, int baseRewardType,
                                     bool isClaimRewardPanel);
  void ApplyTimerValueForTimedReward(RewardView& view, int totalSeconds, bool isClaimRewardPanel);
  // The text of a timed reward of `totalSeconds`: hours, minutes and seconds, each only when not
  // zero, in full words in the claim panel and as letters elsewhere.
  static std::string TimedRewardText(int totalSeconds, bool isClaimRewardPanel);

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<const RewardPopupAssetKeyRepo> _keyRepo;
  std::string _baseReward;
};

}  // namespace foundation
