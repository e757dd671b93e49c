#pragma once
#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace foundation {

// Base of every popup's controlling component. Plays the popup's enter animation when it first comes
// on screen; CloseSelf runs the caller's continuation, plays the exit animation and removes the popup.
class BasePopupController : public engine::Component {
 public:
  // Keys into "UIAnimationRepo"; blank: no animation.
  std::string enterAnimationKey;
  std::string exitAnimationKey;
  // The caller's continuation, run first by CloseSelf while the popup is still on screen.
  std::function<void()> OnClose;
  // What the animations move, scale and fade (not the popup's root canvas, which the screen sizes).
  engine::Ref<engine::RectTransform> rectTransform;

  // Closes the popup: OnClose, the exit animation, then removal from the queue and destruction. A
  // popup always goes, even when its exit animation or OnClose fails (the failure is logged), so one
  // bad popup can never hold the queue. Ends as soon as the popup is gone; without an exit
  // animation that is within this call. Runs once: from the first call on, the popup's controls take
  // no more taps, and later calls end at once.
  engine::Task<> CloseSelf();
  bool IsClosing() const { return _isClosing; }
  // Starts CloseSelf without waiting for it, owned by the popup (for button handlers).
  void Close();

 protected:
  void Start() override;

 private:
  engine::Task<> PlayEnterAnimation();

  bool _isClosing = false;
};

}  // namespace foundation
