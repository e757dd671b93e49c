#pragma once
#include "platform/engine/game_object.h"

namespace online {

// The page that shows the account's state (the settings page), which the account button and its
// linking popup refresh after the account changes. The page itself lives with the home screen.
class AccountStateView : public engine::Component {
 public:
  // Callable at any time while the page lives.
  virtual void UpdateUi() = 0;
};

}  // namespace online
