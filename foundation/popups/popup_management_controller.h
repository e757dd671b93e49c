#pragma once
#include <functional>

#include "platform/engine/game_object.h"

namespace foundation {

// Pumps the popup queue once a frame, and holds it while a dialogue scenario plays.
class PopupManagementController : public engine::Component {
 public:
  static constexpr const char* ScenarioConditionName = "ScenarioCondition";

  // Whether a dialogue scenario is playing. The scenarios lie above this layer, so the composition root
  // says how to tell; never set, none is.
  static void SetScenarioPlaying(std::function<bool()> playing);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace foundation
