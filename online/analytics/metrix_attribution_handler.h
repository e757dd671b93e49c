#pragma once
#include "platform/engine/game_object.h"
#include "platform/services/analytics/metrix_sdk.h"

namespace online {

// Logs where the install came from, as Metrix tells it; nothing is stored or sent.
class MetrixAttributionHandler : public engine::Component {
 public:
  void OnAttributionChanged(const platform::MetrixAttribution& attribution);

 protected:
  void Start() override;
};

}  // namespace online
