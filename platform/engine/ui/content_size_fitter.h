#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/ui/layout_rebuilder.h"

namespace engine {

// Sizes its own object to the minimum or preferred size of what it holds (its layout group or text).
class ContentSizeFitter : public TrackedLayoutComponent {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
