#pragma once
#include "foundation/sound/sound_type.h"
#include "platform/engine/ease.h"
#include "platform/engine/event_handlers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/unity_event.h"

namespace core_game {

enum class ButtonClickSoundType { NormalButtonClick = 0, ShowEventButtonClick = 1 };

// A press-to-grow button for scene objects that are not UI buttons: grows while pressed, shrinks
// back on release or when the pointer leaves, and runs onClick for a click that ends over it.
class GameObjectsClickHandler : public engine::Component,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler,
                                public engine::IPointerClickHandler,
                                public engine::IPointerExitHandler {
 public:
  float scaleUpFactor = 1.07f;
  float animationDuration = 0.1f;
  engine::Ease animationEase = engine::Ease::Linear;
  engine::UnityEvent<> onClick;
  ButtonClickSoundType buttonClickSoundType = ButtonClickSoundType::NormalButtonClick;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  // Throws std::out_of_range for a buttonClickSoundType outside the enumeration.
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;

 private:
  void ScaleTo(engine::Vec3 scale);
  static foundation::SoundType ClickSound(ButtonClickSoundType type);

  engine::Vec3 _originalScale{1, 1, 1};
  engine::Tween _currentTween;
  bool _isPointerInside = false;
};

}  // namespace core_game
