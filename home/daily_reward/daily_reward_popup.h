#pragma once
#include <memory>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "home/daily_reward/daily_reward_config.h"

namespace engine {
class Button;
}

namespace home {

class DailyRewardItemCollection;

// The seven-day calendar (popup "DailyRewardPopup") with today's cell marked. Closing it, by any of
// its close buttons, grants today's rewards in the home context; only the first tap claims.
class DailyRewardPopup : public foundation::BasePopupController {
 public:
  static constexpr const char* PopupKey = "DailyRewardPopup";

  engine::Ref<engine::RectTransform> itemsParent;
  std::vector<engine::Ref<engine::Button>> closeButtons;
  std::vector<engine::Ref<DailyRewardItemCollection>> dailyRewardItemCollections;

  void Setup(std::shared_ptr<DailyRewardConfig> config, int state);
  void InitItems();
  void SetupButtons();
  void ClaimReward();

  int state() const { return _state; }
  bool claimed() const { return _claimed; }

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<DailyRewardConfig> _config;
  int _state = -1;
  bool _claimed = false;
};

}  // namespace home
