#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace online {

// A stand-alone analytics bootstrap for scenes started without the boot scene: the first one builds the
// facade with the GameAnalytics, Firebase and Metrix services (no event server); later copies remove
// themselves.
class AnalyticsManager : public engine::Component {
 public:
  static engine::Ref<AnalyticsManager>& Instance();

 protected:
  void Awake() override;
};

}  // namespace online
