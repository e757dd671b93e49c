#pragma once
#include "platform/engine/game_object.h"

namespace home {

// The main menu's view. Minimal for now: the root under which floating texts are shown.
class MainMenuView : public engine::Component {
 public:
  // Where floating texts go; the view's own transform when unset.
  engine::Ref<engine::RectTransform> canvasGroupRoot;

  engine::RectTransform* GetCanvasGroup() { return canvasGroupRoot ? canvasGroupRoot.Get() : &transform(); }
};

}  // namespace home
