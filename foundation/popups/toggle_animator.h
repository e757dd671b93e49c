#pragma once
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/texture.h"

namespace engine {
class RawImage;
class Toggle;
}  // namespace engine

namespace foundation {

// Slides an on/off switch's knob to its side and swaps its picture ("OnToggle", "OffToggle") as the
// toggle changes.
class ToggleAnimator : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::RawImage> toggleBallIMage;
  engine::Ref<engine::RectTransform> toggleBarRect;
  // How far in from the track's ends the knob's centre stops.
  float offset = 0;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Show(bool isOn, bool animate);
  std::shared_ptr<engine::Texture> _onTexture;
  std::shared_ptr<engine::Texture> _offTexture;
  float _localXPosFromZero = 0;
  int _listener = 0;
};

}  // namespace foundation
