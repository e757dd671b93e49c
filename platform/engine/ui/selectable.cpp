/*
 * Combines the control's own flag with its canvas groups' permission, and defaults the target
 * graphic to one on the same object.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && GroupAllowsInteraction(gameObject());
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

}  // namespace engine
