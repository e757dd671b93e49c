#pragma once
#include "foundation/utils/notification.h"
#include "platform/engine/game_object.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace home {

// The Decoration page's layer of task buttons: pinned over the pager's viewport, so the buttons stay in
// place while the pages slide, and faded in while the Decoration page is current, out otherwise.
class TaskScenarioTabHandler : public engine::Component {
 public:
  static constexpr float FadeSeconds = 0.5f;

  engine::Ref<engine::RectTransform> pageRectTransform;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> roomName;

  void RelocateTaskScenarioCanvas();
  void CacheFixPosValue();
  void FixPosition();
  void SetButtonsScale();
  void ChangeTaskScenarioButtonsState();
  bool IsActive() const { return _isActive; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Show(bool shown);

  engine::Vec2 _cachedPosition{0, 0};
  bool _isActive = false;
  foundation::Subscription _onTabChanged;
};

}  // namespace home
