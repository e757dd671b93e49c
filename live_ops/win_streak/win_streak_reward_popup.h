#pragma once
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/rewards/claim_reward_model.h"
#include "live_ops/win_streak/win_streak_player_profile.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace live_ops {

// The divided reward of a won run, credited when it is handed over, before the popup is seen.
class WinStreakRewardPopup : public foundation::BasePopupController {
 public:
  static constexpr const char* kPopupKey = "WinStreakRewardPopup";

  engine::Ref<engine::Text> coinAmountText;
  engine::Ref<engine::Text> userAmountText;
  engine::Ref<WinStreakPlayerProfile> playerProfile;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void ClaimReward(const std::vector<foundation::ClaimRewardModel>& rewards, int coinAmount);
  // Credits the whole list in one commit, or nothing when a type in it cannot be credited (the
  // timed rewards among them): false then, with the reason in the log.
  static bool SaveRewards(const std::vector<foundation::ClaimRewardModel>& rewards);
  static bool CanSaveReward(foundation::RewardType type);

 protected:
  void Awake() override;
};

}  // namespace live_ops
