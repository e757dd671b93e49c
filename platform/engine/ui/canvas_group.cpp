/*
 * Resolves the effective fade, interaction and raycast settings of an object by walking from it to
 * its ancestors. The three queries share that walk and differ only in how they fold the values;
 * with no group found they yield 1 or true.
 */
#include "platform/engine/ui/canvas_group.h"

namespace engine {
namespace {

// Walks the enabled groups from `go` upwards until one cuts the chain.
template <class F>
void ForEachGroup(const GameObject& go, F&& f) {
  for (const GameObject* g = &go; g; g = g->parent()) {
    bool cut = false;
    for (auto* group : g->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      f(*group);
      // The cut acts only after the object's remaining groups are visited, so groups beside the
      // cutting one still count.
      cut = cut || group->ignoreParentGroups;
    }
    if (cut) return;
  }
}

}  // namespace

float GroupAlpha(const GameObject& go) {
  float alpha = 1;
  // Alphas of 0.5 here and 0.5 on the parent give 0.25.
  ForEachGroup(go, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

bool GroupAllowsInteraction(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool GroupBlocksRaycasts(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

Tween DOFade(CanvasGroup* group, float endValue, float duration) {
  return DOFade(
      Ref<Object>(group), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endValue,
      duration);
}

}  // namespace engine
