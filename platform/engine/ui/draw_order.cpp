#include "platform/engine/ui/draw_order.h"

#include <algorithm>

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

  void Visit(GameObject& go, WalkState state) {
    if (!go.activeSelf()) return;
    if (auto* canvas = go.GetComponent<Canvas>()) {
      // A disabled canvas hides everything it holds.
      if (!canvas->enabled()) return;
      if (!state.layer || canvas->overrideSorting) {
        layers.push_back(std::make_unique<Layer>(Layer{canvas->sortingOrder, {}}));
        state.layer = layers.back().get();
        state.clipped = false;  // masks do not reach into a canvas that sorts on its own
      }
      auto* raycaster = go.GetComponent<GraphicRaycaster>();
      state.raycaster = raycaster && raycaster->enabled();
    }
    for (auto* group : go.GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (group->ignoreParentGroups) {
        state.alpha = group->alpha;
        state.blocks = group->blocksRaycasts;
      } else {
        state.alpha *= group->alpha;
        state.blocks = state.blocks && group->blocksRaycasts;
      }
    }
    auto* mask = go.GetComponent<Mask>();
    bool maskOn = mask && mask->enabled();
    if (state.layer) {
      for (auto* graphic : go.GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        detail::UiItem item{
            {graphic, state.alpha, state.clipped, state.clipped ? state.clip : Rect{}, state.layer->order},
            !(maskOn && !mask->showMaskGraphic),
            graphic->raycastTarget && state.raycaster && state.blocks};
        state.layer->items.push_back(item);
      }
    }
    auto* rectMask = go.GetComponent<RectMask2D>();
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
