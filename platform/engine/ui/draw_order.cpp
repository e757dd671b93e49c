#include "platform/engine/ui/draw_order.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/scene.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

struct Layer {
  int order;
  std::vector<detail::UiItem> items;
};

struct WalkState {
  Layer* layer = nullptr;
  bool raycaster = false;  // the nearest canvas has a raycaster
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

class Walker {
 public:
  // Layers are kept by pointer so that a layer opened deeper in the tree does not move the ones above.
  std::vector<std::unique_ptr<Layer>> layers;

 private:
  enum : unsigned { kCanvas = 1, kRaycaster = 2, kGroup = 4, kMask = 8, kRectMask = 16, kGraphic = 32 };
  // What each dynamic type is among the kinds above, found once per type and thread.
  static unsigned KindsOf(Component& c) {
    thread_local std::unordered_map<const std::type_info*, unsigned> known;
    const std::type_info* type = &typeid(c);
    auto it = known.find(type);
    if (it != known.end()) return it->second;
    const unsigned kinds =
        (dynamic_cast<Canvas*>(&c) ? kCanvas : 0u) | (dynamic_cast<GraphicRaycaster*>(&c) ? kRaycaster : 0u) |
        (dynamic_cast<CanvasGroup*>(&c) ? kGroup : 0u) | (dynamic_cast<Mask*>(&c) ? kMask : 0u) |
        (dynamic_cast<RectMask2D*>(&c) ? kRectMask : 0u) | (dynamic_cast<Graphic*>(&c) ? kGraphic : 0u);
    known.emplace(type, kinds);
    return kinds;
  }
  // Scratch lists of the object being visited; filled and read before its children are visited.
  std::vector<CanvasGroup*> _groups;
  std::vector<Graphic*> _graphics;

 public:
  void Visit(GameObject& go, WalkState state) {
    if (!go.activeSelf()) return;
    // One pass over the object's components, casting only those whose type is one the walk reads: most
    // objects hold none, and a cast that fails costs a walk of the type tree with a name compare per step.
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    _groups.clear();
    _graphics.clear();
    for (auto& owned : go.components()) {
      Component* c = owned.get();
      const unsigned kinds = KindsOf(*c);
      if (!kinds) continue;
      if ((kinds & kCanvas) && !canvas) canvas = dynamic_cast<Canvas*>(c);
      if ((kinds & kRaycaster) && !raycaster) raycaster = dynamic_cast<GraphicRaycaster*>(c);
      if ((kinds & kMask) && !mask) mask = dynamic_cast<Mask*>(c);
      if ((kinds & kRectMask) && !rectMask) rectMask = dynamic_cast<RectMask2D*>(c);
      if (kinds & kGroup) _groups.push_back(dynamic_cast<CanvasGroup*>(c));
      if (kinds & kGraphic) _graphics.push_back(dynamic_cast<Graphic*>(c));
    }
    if (canvas) {
      // A disabled canvas hides everything it holds.
      if (!canvas->enabled()) return;
      if (!state.layer || canvas->overrideSorting) {
        layers.push_back(std::make_unique<Layer>(Layer{canvas->sortingOrder, {}}));
        state.layer = layers.back().get();
        state.clipped = false;  // masks do not reach into a canvas that sorts on its own
      }
      state.raycaster = raycaster && raycaster->enabled();
    }
    for (auto* group : _groups) {
      if (!group->enabled()) continue;
      if (group->ignoreParentGroups) {
        state.alpha = group->alpha;
        state.blocks = group->blocksRaycasts;
      } else {
        state.alpha *= group->alpha;
        state.blocks = state.blocks && group->blocksRaycasts;
      }
    }
    bool maskOn = mask && mask->enabled();
    if (state.layer) {
      for (auto* graphic : _graphics) {
        if (!graphic->enabled()) continue;
        detail::UiItem item{
            {graphic, state.alpha, state.clipped, state.clipped ? state.clip : Rect{}, state.layer->order},
            !(maskOn && !mask->showMaskGraphic),
            graphic->raycastTarget && state.raycaster && state.blocks};
        state.layer->items.push_back(item);
      }
    }
    if (maskOn || (rectMask && rectMask->enabled())) {
      Rect own = go.transform().WorldRect();
      state.clip = state.clipped ? Intersect(state.clip, own) : own;
      state.clipped = true;
    }
    for (auto& child : go.children()) Visit(*child, state);
  }
};

}  // namespace

namespace detail {
std::vector<UiItem> CollectUiItems(World& world) {
  Walker walker;
  for (Scene* scene : world.scenes().AllScenes())
    for (auto& root : scene->rootObjects()) walker.Visit(*root, WalkState{});
  std::stable_sort(walker.layers.begin(), walker.layers.end(),
                   [](const auto& a, const auto& b) { return a->order < b->order; });
  std::vector<UiItem> out;
  for (auto& layer : walker.layers) out.insert(out.end(), layer->items.begin(), layer->items.end());
  return out;
}
}  // namespace detail

std::vector<DrawItem> CollectDrawOrder(World& world) {
  Canvas::ForceUpdateCanvases(world);
  std::vector<DrawItem> out;
  for (auto& item : detail::CollectUiItems(world))
    if (item.visible) out.push_back(item.draw);
  return out;
}

}  // namespace engine
