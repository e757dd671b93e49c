#pragma once
#include "platform/engine/object.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

// Base of the controls the player works (buttons, toggles, sliders). A control reacts only while it is
// active and enabled, `interactable`, and every canvas group above it allows interaction.
class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;

  bool IsInteractable() const;
  bool IsActive() const { return isActiveAndEnabled(); }

 protected:
  void Awake() override;
};

}  // namespace engine
