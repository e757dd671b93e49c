#pragma once
#include "platform/engine/math.h"

namespace foundation {

// Between a level editor's positions over a width × height grid and positions about the grid's
// middle with the y axis turned over. The half sizes are whole: width / 2 + 1 and height / 2 + 1.
class VectorConversion {
 public:
  // (x − half width, half height − y).
  static engine::Vec2 ConvertToNormalVector(engine::Vec2 position, int width, int height);
  // (x + half width, half height − y): undoes ConvertToNormalVector for the same width and height.
  static engine::Vec2 ConvertToEditorVector(engine::Vec2 position, int width, int height);
};

}  // namespace foundation
