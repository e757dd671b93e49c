#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/draw_list.h"

union pixman_image;
typedef union pixman_image pixman_image_t;

namespace platform {

// Software drawing with pixman: draw commands composited, over, onto an a8r8g8b8 surface.
//
// Straight (unrotated) pictures land on whole pixels. One drawn at another size than its own, or with
// a coloured tint, is resampled and tinted into a copy, and the copy kept while it is drawn so from
// frame to frame, since scaling or tinting on every frame costs several times more than copying
// (pictures are treated as immutable). A board of covered tiles draws hundreds of tinted pictures a
// frame, but only a handful of different ones. Sizes and tints that change every frame (a scale or
// colour animation) are made afresh each time and not kept.
class PixmanCompositor {
 public:
  PixmanCompositor() = default;
  PixmanCompositor(const PixmanCompositor&) = delete;
  PixmanCompositor& operator=(const PixmanCompositor&) = delete;

  // Clears the surface to `background` (the bars around the canvas included), draws, and forgets
  // resampled copies that went unused.
  void Render(pixman_image_t* target, const std::vector<DrawCommand>& commands,
              engine::Color background = engine::Color::Black());
  void Draw(pixman_image_t* target, const DrawCommand& command);
  size_t resampledCopies() const;

 private:
  struct Scaled {
    std::weak_ptr<const engine::Texture> owner;
    std::vector<uint32_t> pixels;
    int64_t lastUsed = 0;
  };
  struct ScaledKey {
    const engine::Texture* texture;
    int x, y, w, h, toW, toH;
    uint64_t tint;  // premultiplied 16-bit channels; kUntinted for none
    bool operator<(const ScaledKey& o) const;
  };
  static constexpr uint64_t kUntinted = ~uint64_t{0};
  // The command's picture at toW × toH, multiplied by its colour when `tinted`.
  const uint32_t* Prepared(const DrawCommand& cmd, int toW, int toH, bool tinted,
                           std::vector<uint32_t>& scratch);
  std::map<ScaledKey, Scaled> _scaled;
  size_t _scaledPixels = 0;
  int64_t _frame = 0;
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
