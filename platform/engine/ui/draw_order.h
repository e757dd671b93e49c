#pragma once
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

class World;

struct DrawItem {
  Graphic* graphic;
  float alpha;       // product of the canvas-group alphas that apply
  bool clipped;      // a mask above clips this graphic
  Rect clip;         // world-space clip rect (intersection of the masks above), when clipped
  int sortingOrder;  // of the sorting layer the graphic draws in
};

// Every graphic to draw this frame, back to front: sorting layers by sorting order (hierarchy order
// between equal orders), then hierarchy order within a layer (parents before children, siblings in
// order). Only active and enabled graphics under an active and enabled canvas are listed. The event
// system hits the same list from the front. Applies pending layout first (Canvas::ForceUpdateCanvases).
// The pointers are valid for the current frame only.
std::vector<DrawItem> CollectDrawOrder(World& world);

}  // namespace engine

namespace engine::detail {
// A drawn or hit-testable graphic with what the event system needs besides the draw order.
struct UiItem {
  DrawItem draw;
  bool visible;   // false for the graphic of a mask that hides it: hit, but not drawn
  bool hittable;  // raycastTarget, a raycaster on its canvas, and no group that lets rays through
};
// Back to front, as CollectDrawOrder, without applying layout.
std::vector<UiItem> CollectUiItems(World& world);
}  // namespace engine::detail
