#pragma once
#include <functional>
#include <string>

#include "platform/engine/game_object.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace foundation {

// A toast that rises and fades over the main menu, then removes itself. Template key
// "FlowTextPopup"; not a queued popup.
class FlowTextPopup : public engine::Component {
 public:
  // A curve over [0, 1].
  using Curve = std::function<float(float)>;

  engine::Ref<engine::Text> textComponent;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  float moveUpDistance = 100;
  // Ease-in-out from (0, 0) to (1, 1).
  Curve moveCurve = [](float t) { return t * t * (3 - 2 * t); };
  // Linear from (0, 1) to (1, 0).
  Curve fadeCurve = [](float t) { return 1 - t; };
  // The local position the template gave it.
  engine::Vec2 startPos{0, 0};

  // Sets the duration of every toast still running, too. Throws when the template or the main-menu
  // view is missing (the missing template is also logged).
  static FlowTextPopup* Show(const std::string& message, engine::Color colour, float duration);
  static float Duration() { return _duration; }
  // The object the toasts show over: the main menu's view, which lies above this layer, so the
  // composition root says how to find it. Null (or never set) while there is none.
  static void SetHost(std::function<engine::GameObject*()> host);

 protected:
  void Awake() override;
  void Update() override;

 private:
  static float _duration;
  float _elapsed = 0;
};

}  // namespace foundation
