#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/draw_list.h"

union pixman_image;
typedef union pixman_image pixman_image_t;

namespace platform {

// Software drawing with pixman: draw commands composited, over, onto an a8r8g8b8 surface.
class PixmanCompositor {
 public:
  // Clears the surface to `background` (the bars around the canvas included), then draws.
  static void Render(pixman_image_t* target, const std::vector<DrawCommand>& commands,
                     engine::Color background = engine::Color::Black());
  static void Draw(pixman_image_t* target, const DrawCommand& command);
};

// A premultiplied ARGB32 surface the compositor draws into.
class SoftwareSurface {
 public:
  SoftwareSurface(int width, int height);
  // Draws into memory someone else owns (a window's surface); `stride` in bytes.
  SoftwareSurface(int width, int height, uint32_t* pixels, int stride);
  ~SoftwareSurface();
  SoftwareSurface(const SoftwareSurface&) = delete;
  SoftwareSurface& operator=(const SoftwareSurface&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  int stride() const { return _stride; }  // bytes
  uint32_t* pixels() const { return _pixels; }
  uint32_t Pixel(int x, int y) const { return _pixels[static_cast<size_t>(y) * (_stride / 4) + x]; }
  pixman_image_t* image() const { return _image; }

 private:
  int _width, _height, _stride;
  std::vector<uint32_t> _owned;
  uint32_t* _pixels;
  pixman_image_t* _image;
};

}  // namespace platform
