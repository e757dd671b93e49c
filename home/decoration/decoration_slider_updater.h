#pragma once
#include "foundation/utils/notification.h"
#include "platform/engine/game_object.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace home {

// The Decoration page's room progress: the done and all task counts and a bar that moves to the share
// done whenever a task is paid.
class DecorationSliderUpdater : public engine::Component {
 public:
  static constexpr float SlideSeconds = 0.3f;

  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> allTaskCountText;
  engine::Ref<engine::Text> doneTaskCountText;

  void UpdateSliderUi();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  foundation::Subscription _onTaskDone;
};

}  // namespace home
