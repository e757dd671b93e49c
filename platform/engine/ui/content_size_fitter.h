#pragma once
#include "platform/engine/game_object.h"

namespace engine {

// Sizes its own object to the minimum or preferred size of what it holds (its layout group or text).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
