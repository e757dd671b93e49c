#pragma once
#include "platform/engine/game_object.h"

namespace foundation {

// The camera of its scene. The newest scene's camera wins: a scene loaded beside another (the switch
// behind the loading screen) takes the view over at once rather than when the old scene goes.
class CameraHandler : public engine::Component {
 public:
  // The scene's camera object; this component's own object when not wired.
  engine::Ref<engine::GameObject> cameraObject;

  engine::GameObject* CameraObject() { return cameraObject ? cameraObject.Get() : &gameObject(); }

 protected:
  void Awake() override;
};

}  // namespace foundation
