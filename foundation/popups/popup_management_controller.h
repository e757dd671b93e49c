#pragma once
#include "platform/engine/game_object.h"

namespace foundation {

// Pumps the popup queue once a frame, and holds it while a dialogue scenario plays.
class PopupManagementController : public engine::Component {
 public:
  static constexpr const char* ScenarioConditionName = "ScenarioCondition";

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace foundation
