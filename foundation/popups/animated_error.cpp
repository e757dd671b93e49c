/*
 * Takes an error text through two timed phases, growing and then fading, after which it destroys
 * its own object. ShowOnce creates the object and hands it to Setup; Start records the scale and
 * colour that Update then works from on each frame.
 */
#include "foundation/popups/animated_error.h"

#include <algorithm>

#include "platform/engine/time.h"
#include "platform/engine/ui/text.h"

namespace foundation {

void AnimatedError::Setup(engine::RectTransform* parent, const std::string& text) {
  transform().SetParent(parent, false);
  transform().localScale = engine::Vec3::One();
  if (engine::Text* t = errorText.Get()) t->text = text;
}

void AnimatedError::ShowOnce(engine::Ref<engine::GameObject>& live, engine::RectTransform* parent,
                             const std::string& text) {
  if (live.Get()) return;
  engine::GameObject* line = engine::Instantiate("AnimatedError", parent ? &parent->gameObject() : nullptr);
  live = line;
  if (auto* error = line->GetComponent<AnimatedError>()) error->Setup(parent, text);
}

void AnimatedError::Start() {
  // Growth is added to this recorded scale instead of the current one, so the steps do not pile up
  // from frame to frame.
  _startScale = transform().localScale;
  if (engine::Text* t = errorText.Get()) _startColor = t->color;
}

void AnimatedError::Update() {
  const float dt = engine::Time::deltaTime();
  if (_phase == Phase::Grow) {
    _timer += dt;
    // Stops short of the full size: the last step set is the last frame's, with no snap at the end.
    if (_timer < MoveDuration) {
      // With a start scale of 1, a timer of 0.25 s is half of MoveDuration and gives 1 + 1 × 0.5 =
      // 1.5.
      transform().localScale =
          _startScale + engine::Vec3::One() * (MoveDistance * std::min(1.f, _timer / MoveDuration));
      return;
    }
    // There is no return here, so the fade begins in the same frame. The timer restarts at 0,
    // which drops the time past MoveDuration and counts this frame's dt towards the fade.
    _phase = Phase::Fade;
    _timer = 0;
  }
  if (_phase == Phase::Fade) {
    _timer += dt;
    engine::Text* text = errorText.Get();
    if (_timer < FadeDuration) {
      // Without a text the timer still runs, so the object is removed on time. At 1.25 s of 2.5 s
      // the alpha is half its starting value.
      if (text)
        text->color = {_startColor.r, _startColor.g, _startColor.b,
                       engine::Lerp(_startColor.a, 0, _timer / FadeDuration)};
      return;
    }
    if (text) text->color = {_startColor.r, _startColor.g, _startColor.b, 0};
    // No branch of Update handles Done, so another call before the object is gone changes nothing.
    _phase = Phase::Done;
    engine::Destroy(&gameObject());
  }
}

void AnimatedError::OnDisable() {
  engine::Destroy(&gameObject());
}

}  // namespace foundation
