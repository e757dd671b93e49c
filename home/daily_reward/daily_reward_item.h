#pragma once
#include "foundation/rewards/claim_reward_model.h"
#include "home/daily_reward/daily_reward_config.h"
#include "platform/engine/game_object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace home {

// One reward in a calendar day (template "DailyRewardItem"): its icon, its ribbon and its count.
class DailyRewardItem : public engine::Component {
 public:
  static constexpr const char* TemplateKey = "DailyRewardItem";
  static constexpr float kSpecialScale = 1.2f;

  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Image> ribbonImage;
  engine::Ref<engine::Text> countText;

  void Setup(const DailyRewardSprites& dailyRewardSprites,
             const foundation::ClaimRewardModel& claimRewardModel, bool isSpecial);
  void ResizeIcon(const foundation::ClaimRewardModel& claimRewardModel, bool isSpecial);
};

}  // namespace home
