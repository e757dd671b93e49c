#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"

namespace engine {

// Fades and gates a whole subtree. Alphas multiply down the hierarchy; `interactable` and
// `blocksRaycasts` are and-ed with the groups above, unless `ignoreParentGroups` cuts the chain here.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Effective values for an object, from the active and enabled groups on it and above it.
float GroupAlpha(const GameObject& go);
bool GroupAllowsInteraction(const GameObject& go);
bool GroupBlocksRaycasts(const GameObject& go);

// Tweens the group's alpha to `endValue`; the tween dies with the group.
Tween DOFade(CanvasGroup* group, float endValue, float duration);

}  // namespace engine
