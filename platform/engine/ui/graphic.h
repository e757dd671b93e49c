#pragma once
#include "platform/engine/game_object.h"

namespace engine {

class Canvas;

// Base of everything the renderer draws. `color` tints the picture (its alpha multiplies the canvas
// group alpha); `raycastTarget` makes the graphic catch pointer events.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform& rectTransform() const { return transform(); }
  // The nearest active and enabled canvas on this object or above it, or null.
  Canvas* canvas() const;
  // True when `worldPoint` falls inside the graphic's rect (rotation and scale included).
  virtual bool ContainsWorldPoint(Vec2 worldPoint) const;

  // The size a layout gives this graphic when it controls the child's size and nothing overrides it.
  virtual Vec2 PreferredSize() const { return {0, 0}; }
  void SetNativeSize();

 protected:
  virtual Vec2 NativeSize() const { return transform().size(); }
};

}  // namespace engine
