#pragma once
#include <vector>

namespace engine {
class RawImage;
class RectTransform;
}  // namespace engine

namespace foundation {

// Grows interface elements with the screen: sizes are scaled by screen width / 1080.
class Resizer {
 public:
  // The picture's own size, scaled.
  static void ResizeRawImage(engine::RawImage* image);
  static void ResizeRawImages(const std::vector<engine::RawImage*>& images);
  static void ResizeRectTransform(engine::RectTransform* element);
};

}  // namespace foundation
