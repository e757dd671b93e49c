/*
 * Keeps root-level canvases at the reference size and works out which canvas decides the sorting
 * order. Awake, OnEnable and ForceUpdateCanvases all go through FitToScreen, which leaves nested
 * canvases alone. The forced update fits the canvases before it rebuilds layouts, because
 * stretched children take their size from the canvas rect.
 */
#include "platform/engine/ui/canvas.h"

#include "platform/engine/scene.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// The search starts at the parent, so a canvas is not found as being above itself.
Canvas* EnabledCanvasAbove(const GameObject& go) {
  for (GameObject* g = go.parent(); g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

// A root canvas that is a root object covers the reference screen; its children anchor to that.
void FitToScreen(Canvas& canvas) {
  RectTransform& t = canvas.transform();
  if (t.parent() || !canvas.isRootCanvas()) return;
  t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
  t.anchoredPosition = Canvas::kReferenceSize / 2;
  t.sizeDelta = Canvas::kReferenceSize;
  t.localRotation = 0;
  t.localScale = Vec3::One();
}

// Looking at the root object alone is enough, since FitToScreen skips a canvas that has a parent.
void FitAll(GameObject& go) {
  if (!go.activeSelf()) return;
  if (auto* c = go.GetComponent<Canvas>(); c && c->enabled()) FitToScreen(*c);
}

}  // namespace

bool Canvas::isRootCanvas() const {
  return EnabledCanvasAbove(gameObject()) == nullptr;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  while (Canvas* above = EnabledCanvasAbove(root->gameObject())) root = above;
  return root;
}

int Canvas::renderOrder() const {
  // The loop ends at the latest on a root canvas, so the lookup inside it does not return null.
  const Canvas* c = this;
  while (!c->startsSortingLayer()) c = EnabledCanvasAbove(c->gameObject());
  return c->sortingOrder;
}

void Canvas::Awake() {
  FitToScreen(*this);
}
void Canvas::OnEnable() {
  FitToScreen(*this);
}

void Canvas::ForceUpdateCanvases() {
  ForceUpdateCanvases(World::Current());
}

void Canvas::ForceUpdateCanvases(World& world) {
  for (Scene* scene : world.scenes().AllScenes())
    for (auto& root : scene->rootObjects()) FitAll(*root);
  LayoutRebuilder::RebuildAll(world);
}

}  // namespace engine
