#pragma once
#include "platform/engine/game_object.h"

namespace online {

// The part of the settings tab that shows the player's account; refreshed after the account changes.
class SettingTabInfoUpdater : public engine::Component {
 public:
  // Refreshes every account button beneath the tab.
  virtual void UpdateUi();
};

}  // namespace online
