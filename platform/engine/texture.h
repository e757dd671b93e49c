#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

// Decoded picture. Pixels are premultiplied ARGB32 in native byte order (pixman's a8r8g8b8),
// row-major with the top row first.
struct Texture {
  std::string key;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// A region of a texture as the UI draws it. `rect` is in texture pixels (x, y from the top-left).
// `border` (left, bottom, right, top in pixels) marks the edges kept unscaled in sliced drawing.
struct Sprite {
  std::string key;
  std::shared_ptr<Texture> texture;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  float border[4] = {0, 0, 0, 0};
  Vec2 nativeSize() const { return {rect.width, rect.height}; }
};

}  // namespace engine
