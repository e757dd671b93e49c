#pragma once
#include <memory>

#include "foundation/player_data/game_task_scenario_repo.h"
#include "foundation/utils/notification.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/texture.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace home {

// One task button on the Decoration page (template "TaskScenarioButton"): claims its step when made,
// shows the task's cost and pays and plays the task when tapped.
class TaskScenarioButtonHandler : public engine::Component {
 public:
  static constexpr float FadeSeconds = 0.37f;

  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> costText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::RectTransform> mainButtonObjectRectTransform;
  engine::Ref<engine::GameObject> effect;

  // The anchored position of a reference-frame point (1080 × 1920) on a screen of that size.
  static engine::Vec2 ButtonPosition(engine::Vec2 referencePosition, float screenWidth, float screenHeight);

  void SyncTaskScenarioButtonWithReservedData();
  void AppearButton();
  void SetLocalPos();
  void SetIcon();
  engine::Task<> PlayTaskScenario();
  void RemoveButton();
  void HideButton();

  int Step() const { return _step; }
  const foundation::GameTaskScenarioModel& Model() const { return _model; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FadeTo(float alpha, bool destroyAfter);

  foundation::GameTaskScenarioModel _model;
  int _step = -1;
  bool _isActiveTaskScenarioHandler = false;
  std::shared_ptr<engine::Sprite> _cachedIcon;
  foundation::Subscription _onPlay;
  foundation::Subscription _onAfterPlay;
};

}  // namespace home
