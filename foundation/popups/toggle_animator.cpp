/*
 * Loads both knob pictures, listens to the toggle and puts the knob on the side that matches its
 * state. Start measures half the bar's width before the first Show, which needs it. That first
 * placement jumps, while later changes slide. OnDestroy removes the listener and releases both
 * textures.
 */
#include "foundation/popups/toggle_animator.h"

#include "platform/engine/assets.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/world.h"

namespace foundation {

void ToggleAnimator::Start() {
  engine::Assets& assets = engine::World::Current().assets();
  _onTexture = assets.Load<engine::Texture>("OnToggle");
  _offTexture = assets.Load<engine::Texture>("OffToggle");
  if (engine::RectTransform* bar = toggleBarRect.Get()) _localXPosFromZero = bar->rect().width / 2;
  engine::Toggle* control = toggle.Get();
  if (!control) return;
  engine::Ref<ToggleAnimator> self(this);
  _listener = control->onValueChanged.AddListener([self](bool isOn) {
    if (ToggleAnimator* animator = self.Get()) animator->Show(isOn, true);
  });
  Show(control->isOn(), false);
}

void ToggleAnimator::Show(bool isOn, bool animate) {
  engine::RawImage* knob = toggleBallIMage.Get();
  if (!knob) return;
  engine::RectTransform* t = &knob->rectTransform();
  // Stops a slide still under way, so that quick changes do not leave two of them pulling the knob
  // to opposite sides.
  if (animate) engine::DOTween::Kill(engine::Ref<engine::Object>(t));
  knob->texture = isOn ? _onTexture : _offTexture;
  knob->SetNativeSize();
  // With a bar 100 wide and an offset of 10, the knob goes to 40 when on and -40 when off.
  const float x = isOn ? _localXPosFromZero - offset : -(_localXPosFromZero - offset);
  if (animate)
    engine::DOLocalMoveX(t, x, 0.2f);
  else
    t->SetLocalPosition({x, t->localPosition().y});
}

void ToggleAnimator::OnDestroy() {
  if (engine::Toggle* control = toggle.Get(); control && _listener)
    control->onValueChanged.RemoveListener(_listener);
  engine::Assets& assets = engine::World::Current().assets();
  if (_onTexture) assets.Release(_onTexture);
  if (_offTexture) assets.Release(_offTexture);
  _onTexture.reset();
  _offTexture.reset();
}

}  // namespace foundation
