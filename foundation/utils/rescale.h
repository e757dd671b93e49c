#pragma once

namespace engine {
class RectTransform;
}

namespace foundation {

// Scales interface elements by the screen's width against the 1080-pixel reference.
class Rescale {
 public:
  // Undoes the screen's factor: the scale on every axis is divided by screen width / 1080.
  static void RescaleRectTransform(engine::RectTransform* element);
  // The scale on every axis becomes screen width / 1080.
  static void RescaleRecTransformByOne(engine::RectTransform* element);
};

}  // namespace foundation
