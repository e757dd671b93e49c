/*
 * Measures objects for layout and applies fitters and groups, either to one subtree on demand or
 * to all tracked components in a frame pass. Both routes go from parents to children and finish x
 * before starting y, because a child's size may come from its parent's group and a height may
 * depend on the width already set. The measuring methods and the groups call each other, which
 * carries sizes up from nested children.
 */
#include "platform/engine/ui/layout_rebuilder.h"

#include <algorithm>

#include "platform/engine/scene.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// A disabled element counts as absent, so its overrides and ignoreLayout have no effect.
LayoutElement* Element(RectTransform* rect) {
  auto* e = rect->GetComponent<LayoutElement>();
  return e && e->enabled() ? e : nullptr;
}

LayoutGroup* Group(RectTransform* rect) {
  for (auto* g : rect->gameObject().GetComponents<LayoutGroup>())
    if (g->enabled()) return g;
  return nullptr;
}

Graphic* FirstGraphic(RectTransform* rect) {
  for (auto* g : rect->gameObject().GetComponents<Graphic>())
    if (g->enabled()) return g;
  return nullptr;
}

float OnAxis(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

void FitSize(RectTransform* rect, ContentSizeFitter& fitter, int axis) {
  auto mode = axis == 0 ? fitter.horizontalFit : fitter.verticalFit;
  if (mode == ContentSizeFitter::FitMode::Unconstrained) return;
  float size = mode == ContentSizeFitter::FitMode::MinSize ? LayoutRebuilder::GetMinSize(rect, axis)
                                                           : LayoutRebuilder::GetPreferredSize(rect, axis);
  RectTransform* parent = rect->parent();
  Vec2 parentSize = parent ? parent->size() : Vec2{0, 0};
  // The part of the size that comes from the anchors. Anchors spanning a parent 200 wide give 200,
  // so a fitted width of 150 needs a sizeDelta of -50.
  float stretch = OnAxis(Vec2::Scale(rect->anchorMax - rect->anchorMin, parentSize), axis);
  if (axis == 0)
    rect->sizeDelta.x = size - stretch;
  else
    rect->sizeDelta.y = size - stretch;
}

// Top-down along one axis: a fitter sizes its own object, then its group places the children (whose
// sizes the group may just have set), then the children do the same for theirs.
void Apply(GameObject& go, int axis) {
  if (!go.activeSelf()) return;
  RectTransform* rect = &go.transform();
  if (auto* fitter = go.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
    FitSize(rect, *fitter, axis);
  if (LayoutGroup* group = Group(rect)) group->SetLayout(axis);
  for (auto& child : go.children()) Apply(*child, axis);
}

}  // namespace

bool LayoutRebuilder::IgnoresLayout(RectTransform* rect) {
  LayoutElement* e = Element(rect);
  return e && e->ignoreLayout;
}

float LayoutRebuilder::GetMinSize(RectTransform* rect, int axis) {
  if (LayoutElement* e = Element(rect)) {
    float v = axis == 0 ? e->minWidth : e->minHeight;
    if (v >= 0) return v;
  }
  if (LayoutGroup* g = Group(rect)) return g->MinSize(axis);
  return 0;
}

// The minimum is a floor for whatever is preferred: a minimum of 80 and a preferred width of 50
// give 80. A negative override falls through to the group, and a graphic is asked only when there
// is no enabled group.
float LayoutRebuilder::GetPreferredSize(RectTransform* rect, int axis) {
  float min = GetMinSize(rect, axis);
  if (LayoutElement* e = Element(rect)) {
    float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
    if (v >= 0) return std::max(min, v);
  }
  float preferred = 0;
  if (LayoutGroup* g = Group(rect))
    preferred = g->PreferredSize(axis);
  else if (Graphic* graphic = FirstGraphic(rect))
    preferred = OnAxis(graphic->PreferredSize(), axis);
  return std::max(min, preferred);
}

float LayoutRebuilder::GetFlexibleSize(RectTransform* rect, int axis) {
  if (LayoutElement* e = Element(rect)) {
    float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  if (LayoutGroup* g = Group(rect)) return std::max(0.f, g->FlexibleSize(axis));
  return 0;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect) return;
  Apply(rect->gameObject(), 0);
  Apply(rect->gameObject(), 1);
}

namespace {
// Built on first use, so components constructed during static initialisation can register too.
std::vector<Component*>& Tracked() {
  static std::vector<Component*> tracked;
  return tracked;
}

int Depth(const GameObject& go) {
  int d = 0;
  for (const GameObject* g = go.parent(); g; g = g->parent()) ++d;
  return d;
}
}  // namespace

// Called from a base constructor, when the derived object does not exist yet, so the pointer may
// only be stored here.
void LayoutRebuilder::Track(Component* c) { Tracked().push_back(c); }
void LayoutRebuilder::Untrack(Component* c) { std::erase(Tracked(), c); }

void LayoutRebuilder::RebuildAll(World& world) {
  if (Tracked().empty()) return;
  // The objects that hold layout components, parents before children: the same top-down order as a
  // walk of the whole tree, without visiting the objects that have nothing to lay out.
  std::vector<std::pair<int, GameObject*>> objects;
  for (Component* c : Tracked()) {
    GameObject& go = c->gameObject();
    // Objects that are inactive, also through a parent, or in no scene are left alone.
    if (!go.activeInHierarchy() || go.scene() == nullptr) continue;
    objects.push_back({Depth(go), &go});
  }
  // Pairs sort by depth, then by address. That puts the entries of an object with both a group and
  // a fitter side by side, so unique can drop the repeat. Order within a depth does not matter, as
  // such objects are never each other's ancestors.
  std::sort(objects.begin(), objects.end());
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  for (int axis = 0; axis < 2; ++axis)
    for (auto& [depth, go] : objects) {
      RectTransform* rect = &go->transform();
      if (auto* fitter = go->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        FitSize(rect, *fitter, axis);
      if (LayoutGroup* group = Group(rect)) group->SetLayout(axis);
    }
}

}  // namespace engine
