#pragma once
#include "platform/engine/game_object.h"

namespace engine {

class World;

// Applies layout groups and content size fitters. The frame does this for every scene before raycasts
// and before drawing; game code that reads laid-out sizes in the same frame asks for it at once.
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  static void RebuildAll(World& world);

  // What a layout group reads from an object along an axis (0 = x, 1 = y): from its LayoutElement,
  // else its own layout group, else its graphic's preferred size.
  static float GetMinSize(RectTransform* rect, int axis);
  static float GetPreferredSize(RectTransform* rect, int axis);
  static float GetFlexibleSize(RectTransform* rect, int axis);
  static bool IgnoresLayout(RectTransform* rect);

  // Layout groups and fitters announce themselves, so the per-frame pass visits only their objects
  // instead of walking every object of every scene.
  static void Track(Component* layoutComponent);
  static void Untrack(Component* layoutComponent);
};

// Base of the components the layout pass must visit.
class TrackedLayoutComponent : public Component {
 public:
  TrackedLayoutComponent() { LayoutRebuilder::Track(this); }
  ~TrackedLayoutComponent() override { LayoutRebuilder::Untrack(this); }
};

}  // namespace engine
