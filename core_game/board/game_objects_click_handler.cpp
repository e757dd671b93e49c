/*
 * Turns pointer events into a scale tween, a sound and a callback. The press sets a flag that
 * leaving clears, and both release and click read it, so a press dragged off the object stays
 * silent and runs nothing.
 */
#include "core_game/board/game_objects_click_handler.h"

#include <stdexcept>

#include "core_game/sound/sound_effects.h"

namespace core_game {

void GameObjectsClickHandler::Awake() {
  _originalScale = transform().localScale;
}

void GameObjectsClickHandler::ScaleTo(engine::Vec3 scale) {
  // Stops the running tween first, so a quick release does not leave two tweens pulling at the
  // same scale.
  _currentTween.Kill();
  _currentTween = engine::DOScale(&transform(), scale, animationDuration);
  _currentTween.SetEase(animationEase);
}

void GameObjectsClickHandler::OnPointerDown(engine::PointerEventData&) {
  _isPointerInside = true;
  ScaleTo(_originalScale * scaleUpFactor);
}

void GameObjectsClickHandler::OnPointerUp(engine::PointerEventData&) {
  ScaleTo(_originalScale);
  // The flag is left set here because the click handler still needs it.
  if (!_isPointerInside) return;
  engine::Spawn(this, SoundEffects::Play(ClickSound(buttonClickSoundType)));
}

void GameObjectsClickHandler::OnPointerClick(engine::PointerEventData&) {
  if (_isPointerInside) onClick.Invoke();
}

void GameObjectsClickHandler::OnPointerExit(engine::PointerEventData&) {
  // Nothing sets this again on re-entry; only a new press does.
  _isPointerInside = false;
  ScaleTo(_originalScale);
}

foundation::SoundType GameObjectsClickHandler::ClickSound(ButtonClickSoundType type) {
  switch (type) {
    case ButtonClickSoundType::NormalButtonClick:
      return foundation::SoundType::ButtonClick;
    case ButtonClickSoundType::ShowEventButtonClick:
      return foundation::SoundType::EventButtonClick;
  }
  throw std::out_of_range("buttonClickSoundType " + std::to_string(static_cast<int>(type)) +
                          " is not a ButtonClickSoundType");
}

}  // namespace core_game
