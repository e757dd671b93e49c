#pragma once
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/texture.h"

namespace engine {
class RawImage;
}

namespace home {

// The Decoration page's room: its background and the container of the task buttons.
class GameTaskScenarioPlayer : public engine::Component {
 public:
  static constexpr const char* ButtonTemplateKey = "TaskScenarioButton";

  engine::Ref<engine::RawImage> roomBackground;
  engine::Ref<engine::RectTransform> taskScenarioButtons;

  void ChangeBackground(std::shared_ptr<engine::Texture> picture);
  void AddBaseTaskScenarioButton();
  engine::RectTransform* GetTaskScenarioButtons() const { return taskScenarioButtons.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::Texture> _cachedBackground;
};

// Starts the room when the Decoration page is made.
class GameTaskScenarioController : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace home
