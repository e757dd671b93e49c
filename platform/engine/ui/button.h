/*
 * A selectable that receives pointer clicks and, through the private Press, passes accepted ones
 * to the listeners of onClick.
 */
#pragma once
#include "platform/engine/event_handlers.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/unity_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UnityEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  void Press();
};

}  // namespace engine
