#pragma once
#include <algorithm>
#include <cmath>

#include "platform/engine/math.h"

namespace platform {

// Whole device pixels: x, y from the top-left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  PixelRect Intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  bool operator==(const PixelRect&) const = default;
};

// How the 1080 × 1920 reference canvas (origin bottom-left, y up) sits on a surface of any size:
// scaled to fit, centred, with bars on the sides that do not fit.
struct Viewport {
  static constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;
  int surfaceWidth = 0, surfaceHeight = 0;
  float scale = 1;  // device pixels per canvas unit
  float offsetX = 0, offsetY = 0;

  static Viewport Fit(int width, int height) {
    Viewport v;
    v.surfaceWidth = width;
    v.surfaceHeight = height;
    v.scale = std::min(width / kCanvasWidth, height / kCanvasHeight);
    v.offsetX = (width - kCanvasWidth * v.scale) / 2;
    v.offsetY = (height - kCanvasHeight * v.scale) / 2;
    return v;
  }
  // Canvas units to device pixels (y flips: device rows grow downwards).
  engine::Affine CanvasToDevice() const {
    return {scale, 0, 0, -scale, offsetX, offsetY + kCanvasHeight * scale};
  }
  engine::Vec2 DeviceToCanvas(engine::Vec2 p) const {
    return {(p.x - offsetX) / scale, kCanvasHeight - (p.y - offsetY) / scale};
  }
  // The pixels the canvas covers.
  PixelRect CanvasPixels() const {
    int x0 = static_cast<int>(std::lround(offsetX)), y0 = static_cast<int>(std::lround(offsetY));
    int x1 = static_cast<int>(std::lround(offsetX + kCanvasWidth * scale));
    int y1 = static_cast<int>(std::lround(offsetY + kCanvasHeight * scale));
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace platform
