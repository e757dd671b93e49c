#pragma once
#include <vector>

#include "platform/engine/game_object.h"

namespace engine {

class Graphic;

// What a pointer hit: the topmost graphic under it and the object that holds it.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vec2 worldPosition{0, 0};
  int index = -1;  // place in the hit list, 0 = topmost
  bool isValid() const { return gameObject.Get() != nullptr; }
};

// The state of one pointer, handed to every handler. Positions are in canvas units (1080 × 1920,
// origin bottom-left, y up).
class PointerEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vec2 position{0, 0};
  Vec2 delta{0, 0};  // movement since the previous event of this pointer
  Vec2 pressPosition{0, 0};
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;  // a potential-drag handler may clear it to drag from the first move
  int clickCount = 0;
  double clickTime = 0;

  Ref<GameObject> pointerEnter;     // the object whose enter was sent last
  Ref<GameObject> pointerPress;     // the object that took the press (down handler, else click handler)
  Ref<GameObject> rawPointerPress;  // the object hit at the press
  Ref<GameObject> pointerClick;     // the click handler found at the press
  Ref<GameObject> pointerDrag;      // the drag handler found at the press
  Ref<GameObject> lastPress;        // pointerPress of the previous press, for double clicks
  std::vector<Ref<GameObject>> hovered;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  // Set by a handler that wants the event to stop (for handlers that check it).
  bool used = false;
  void Use() { used = true; }
  void Reset() { used = false; }
};

}  // namespace engine
