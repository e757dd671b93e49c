#pragma once
#include <string>

#include "platform/engine/game_object.h"

namespace engine {
class Text;
}

namespace foundation {

// A one-line error that grows in, fades away and removes itself. Template key "AnimatedError"; its
// callers make one only when their previous one is gone.
class AnimatedError : public engine::Component {
 public:
  static constexpr float FadeDuration = 2.5f;
  static constexpr float MoveDuration = 0.5f;
  static constexpr float MoveDistance = 1;

  engine::Ref<engine::Text> errorText;

  // Moves under `parent` keeping its local placement, at scale 1, showing `text`.
  void Setup(engine::RectTransform* parent, const std::string& text);
  // A new line from the template, set up under `parent`; `live` keeps it. Nothing while the line `live`
  // already holds is on screen.
  static void ShowOnce(engine::Ref<engine::GameObject>& live, engine::RectTransform* parent,
                       const std::string& text);

 protected:
  void Start() override;
  void Update() override;
  // Hidden with what holds it (a popup closing): it goes at once.
  void OnDisable() override;

 private:
  enum class Phase { Grow, Fade, Done };
  Phase _phase = Phase::Grow;
  float _timer = 0;
  engine::Vec3 _startScale;
  engine::Color _startColor;
};

}  // namespace foundation
