/*
 * Finds the canvas a graphic belongs to, hit-tests its rect and applies its native size.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/ui/canvas.h"

namespace engine {

Canvas* Graphic::canvas() const {
  for (GameObject* g = &gameObject(); g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

bool Graphic::ContainsWorldPoint(Vec2 worldPoint) const {
  RectTransform& t = transform();
  Affine toWorld = t.LocalToWorld();
  // A graphic scaled to nothing on an axis covers no area.
  if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
  // Moving the point into local space lets a plain rect test serve rotated graphics.
  return t.rect().Contains(toWorld.Inverse().Apply(worldPoint));
}

void Graphic::SetNativeSize() {
  RectTransform& t = transform();
  // With the anchors together, sizeDelta is the full size instead of a difference from the
  // parent's.
  t.anchorMax = t.anchorMin;
  t.sizeDelta = NativeSize();
}

}  // namespace engine
