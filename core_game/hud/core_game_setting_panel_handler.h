#pragma once
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class CanvasGroup;
class Toggle;
}  // namespace engine

namespace core_game {

// The settings bar of the level screen: it grows out of its toggle, one row per button, and folds back
// into it. The back key opens and closes it while no popup is on screen.
class CoreGameSettingPanelHandler : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> panel;
  float animationDuration = 0.5f;
  engine::Ref<engine::Toggle> toggle;
  float openHeight = 100;
  std::vector<engine::Ref<engine::CanvasGroup>> settingButtons;

  engine::Task<> ToggleVerticalBar(bool value);
  bool isOpen() const { return _isOpen; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Task<> Open();
  engine::Task<> Close();

  engine::Vec2 _closedPosition;
  engine::Vec2 _openPosition;
  bool _isOpen = false;
};

}  // namespace core_game
