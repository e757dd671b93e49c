#pragma once
#include "foundation/popups/base_popup_controller.h"
#include "foundation/utils/notification.h"

namespace live_ops {

// The popups an event puts in a level's way. Raising OnContinue sends the player back into the level
// (the lose and exit sequences close the popup then and show the revive offer again).
class BaseStartBlockPopup : public foundation::BasePopupController {
 public:
  foundation::Notification OnContinue;
};

class BaseWinBlockPopup : public foundation::BasePopupController {
 public:
  foundation::Notification OnContinue;
};

class BaseLoseBlockPopup : public foundation::BasePopupController {
 public:
  foundation::Notification OnContinue;
};

}  // namespace live_ops
