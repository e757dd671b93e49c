#pragma once
#include "platform/engine/game_object.h"

namespace engine {

class World;

// The root of a drawn UI tree. A root canvas (no canvas above it) always spans the whole reference
// screen, 1080 × 1920 units; the window scales that to its pixels. A nested canvas draws within its
// parent's sorting layer unless `overrideSorting` gives it a layer of its own.
class Canvas : public Component {
 public:
  static constexpr Vec2 kReferenceSize{1080, 1920};

  int sortingOrder = 0;
  bool overrideSorting = false;

  // True when no enabled canvas sits above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // True when this canvas starts a sorting layer of its own (root, or nested with overrideSorting).
  bool startsSortingLayer() const { return isRootCanvas() || overrideSorting; }
  // The sorting order that applies to this canvas's graphics: its own when it starts a layer,
  // otherwise that of the canvas whose layer it draws in.
  int renderOrder() const;

  // Sizes the root canvases to the reference screen and applies every layout, as the frame does
  // before raycasts and before drawing. Game code calls it when it must read laid-out rects at once.
  static void ForceUpdateCanvases();
  static void ForceUpdateCanvases(World& world);

 protected:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace engine
