#pragma once
#include <functional>

#include "platform/engine/game_object.h"

namespace live_ops {

// The event popup's phone verification tab, shown while the player is not verified. The event popup
// hands it two actions each time it shows the tab: closing the whole event popup, and what follows an
// accepted code.
class YaldaAuthenticatePopup : public engine::Component {
 public:
  void Setup(std::function<void()> onClose, std::function<void()> onSuccess);

 protected:
  std::function<void()> _onClose;
  std::function<void()> _onSuccess;
};

}  // namespace live_ops
