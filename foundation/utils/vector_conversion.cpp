/*
 * Shifts x by a half width and mirrors y about a half height, both from whole-number division. On
 * a 9 × 9 grid the halves are 5, so (7, 2) becomes (2, 3) and converts back to (7, 2).
 */
#include "foundation/utils/vector_conversion.h"

namespace foundation {
namespace {
float HalfWidth(int width) {
  return static_cast<float>(width / 2 + 1);
}
float HalfHeight(int height) {
  return static_cast<float>(height / 2 + 1);
}
}  // namespace

engine::Vec2 VectorConversion::ConvertToNormalVector(engine::Vec2 position, int width, int height) {
  return {position.x - HalfWidth(width), HalfHeight(height) - position.y};
}

engine::Vec2 VectorConversion::ConvertToEditorVector(engine::Vec2 position, int width, int height) {
  return {position.x + HalfWidth(width), HalfHeight(height) - position.y};
}

}  // namespace foundation
