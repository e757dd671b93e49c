#pragma once
#include <memory>

#include "foundation/conditional_actions/i_conditional_action_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace home {

class BaseMenuPopupButtonHandler;
class RateUsPopup;
struct RateUsConfig;

// The rate-us shortcut of the home screen: made while the prompt's conditions hold, and its popup
// opened at once as well when the periodic condition holds. Once the player has rated, the conditions
// fail for good and no shortcut is made again.
class RateUsButtonActivator : public engine::Component, public foundation::IConditionalActionController {
 public:
  engine::Ref<engine::RectTransform> rateUsTargetPos;

  engine::Task<> SetConditionActionForRateUs();
  void SetConditionalAction(foundation::ActionConditionConfig& config) override;
  // Makes the shortcut, whose tap queues the popup, and asks the periodic condition.
  void SetButton();
  void CheckPeriodicCondition(BaseMenuPopupButtonHandler* shortcut);

  BaseMenuPopupButtonHandler* shortcut() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Queues the popup and hands it the shortcut; nothing while one it queued is still there, so a
  // second tap, or a tap after the popup came by itself, does not queue another.
  void OpenPopup();

  std::shared_ptr<RateUsConfig> _rateUsConfig;
  engine::Ref<BaseMenuPopupButtonHandler> _shortcut;
  engine::Ref<RateUsPopup> _popup;
};

}  // namespace home
