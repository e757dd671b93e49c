#pragma once
#include <memory>
#include <vector>

#include "platform/engine/math.h"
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
  // The picture cut into rows × columns blocks of (width / columns) × (height / rows) pixels; cell
  // [i][j] is the block j blocks from the left and i blocks from the bottom, as the composite counts
  // them. A grid without rows or without columns has no cells. Pixels beyond the last whole block are
  // in no cell. Throws std::invalid_argument when the pixels do not match the size.
  static std::vector<std::vector<engine::Texture>> DivideTexture(const engine::Texture& texture, int rows,
                                                                 int columns);
  // A picture of that size in one colour (clamped to 0..1); a negative size is an empty picture.
  static engine::Texture MakeTexture(int width, int height, engine::Color color);
};

}  // namespace foundation
