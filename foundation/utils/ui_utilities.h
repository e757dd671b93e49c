#pragma once
#include <memory>

#include "platform/engine/texture.h"

namespace foundation {

class UIUtilities {
 public:
  // A copy of `texture` cut into rows × columns blocks that shows only the first `parts` blocks, the
  // rest transparent. Blocks fill row by row from the picture's bottom-left corner, left to right, so
  // a picture is revealed from the bottom up. Pixels beyond the last whole block stay transparent.
  // Throws std::invalid_argument when parts is not within 1..rows × columns.
  static std::shared_ptr<engine::Sprite> CreateCompositeSprite(const engine::Texture& texture, int rows,
                                                               int columns, int parts);
};

}  // namespace foundation
