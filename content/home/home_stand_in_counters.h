#pragma once
#include "platform/engine/game_object.h"

namespace engine {
class Text;
}

namespace content {

// The home page's star and coin counts until the home HUD exists. Like the home counters, it credits
// the level gains waiting from the last level when it is created.
class HomeStandInCounters : public engine::Component {
 public:
  engine::Ref<engine::Text> starText;
  engine::Ref<engine::Text> coinText;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace content
