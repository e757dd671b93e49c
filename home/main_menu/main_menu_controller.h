#pragma once
#include <cstdint>

#include "platform/engine/game_object.h"

namespace home {

// Builds the pager when the main menu starts, and turns the back key into the exit confirmation: not
// while a popup is shown or waits in the queue nor within half a second after the last one went, and
// one confirmation at a time.
class MainMenuController : public engine::Component {
 public:
  static constexpr const char* ExitPopupKey = "ExitPopup";
  static constexpr float QuietTime = 0.5f;

  bool isPlayingExitPopup() const { return _isPlayingExitPopup; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float _waitTime = 0;
  bool _isPlayingExitPopup = false;
  // The frame in which the confirmation closed: the release that closed it must not open another.
  int64_t _exitPopupClosedFrame = -1;
};

}  // namespace home
