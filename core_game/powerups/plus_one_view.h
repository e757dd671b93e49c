#pragma once
#include <functional>

#include "foundation/timers/persian_digital_timer_view.h"
#include "platform/engine/game_object.h"

namespace core_game {

// The plus-one button's companion: while an unlimited plus-one window is open it shows the unlimited
// badge for a moment, then the window's count-down in place of the button; when the window ends the
// button grows back.
class PlusOneView : public foundation::PersianDigitalTimerView {
 public:
  static constexpr const char* kUnlimitedPlusOneTimer = "UnlimitedPlusOneTime";
  static constexpr int kNormalTileBarSize = 7;

  engine::Ref<engine::RectTransform> unlimitedParent;
  // Run when the open window ends while this view is shown, after the normal state is back.
  std::function<void()> onUnlimitedEnded;

  bool HasUnlimitedPlusOne() const { return _hasUnlimitedPlusOne; }

  void ShowUnlimitedState(engine::RectTransform& plusOne);
  // Back to a 7-slot tile bar, the badge and count-down shrunk away and the button grown back.
  void ShowNormalState(engine::RectTransform& plusOne);

 protected:
  void OnDestroy() override;

 private:
  void StopBadgeTweens();

  bool _hasUnlimitedPlusOne = false;
  bool _ownsTimer = false;
};

}  // namespace core_game
