#pragma once
#include "platform/engine/game_object.h"

namespace foundation {

// Asks again for the notification permission where the platform needs it asked at run time.
class NotificationPermissionRequester : public engine::Component {
 public:
  // The first API level that asks for the permission at run time.
  static constexpr int kRuntimePermissionLevel = 33;

 protected:
  void Start() override;
};

}  // namespace foundation
