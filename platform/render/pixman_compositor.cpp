#include "platform/render/pixman_compositor.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "platform/render/text_renderer.h"

namespace platform {
namespace {

using engine::Affine;
using engine::Vec2;

struct ImageRef {
  pixman_image_t* image = nullptr;
  ImageRef() = default;
  explicit ImageRef(pixman_image_t* i) : image(i) {}
  ~ImageRef() {
    if (image) pixman_image_unref(image);
  }
  ImageRef(const ImageRef&) = delete;
  ImageRef& operator=(const ImageRef&) = delete;
  ImageRef& operator=(ImageRef&& o) noexcept {
    std::swap(image, o.image);
    return *this;
  }
};

uint16_t Channel(float v) {
  return static_cast<uint16_t>(std::lround(engine::Clamp01(v) * 65535));
}

pixman_color_t Premultiplied(const engine::Color& c) {
  const float a = engine::Clamp01(c.a);
  return {Channel(c.r * a), Channel(c.g * a), Channel(c.b * a), Channel(a)};
}

bool IsAxisAligned(const Affine& m) {
  return std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f;
}

// A whole-pixel shift with no scale: sampled nearest, so pictures and labels stay sharp.
bool IsPixelShift(const Affine& m) {
  return std::abs(m.a - 1) < 1e-4f && std::abs(m.d - 1) < 1e-4f && IsAxisAligned(m) &&
         std::abs(m.tx - std::round(m.tx)) < 1e-3f && std::abs(m.ty - std::round(m.ty)) < 1e-3f;
}

void SetInverseTransform(pixman_image_t* image, const Affine& toDevice) {
  const Affine inv = toDevice.Inverse();
  pixman_f_transform ft;
  pixman_f_transform_init_identity(&ft);
  ft.m[0][0] = inv.a;
  ft.m[0][1] = inv.c;
  ft.m[0][2] = inv.tx;
  ft.m[1][0] = inv.b;
  ft.m[1][1] = inv.d;
  ft.m[1][2] = inv.ty;
  pixman_transform t;
  pixman_transform_from_pixman_f_transform(&t, &ft);
  pixman_image_set_transform(image, &t);
}

pixman_point_fixed_t Fixed(Vec2 p) {
  return {pixman_double_to_fixed(p.x), pixman_double_to_fixed(p.y)};
}

// A picture resampled for one size takes at most this much memory (a full 1080 × 1920 screen).
constexpr size_t kMaxResampledPixels = 1080 * 1920;
// All resampled copies together.
constexpr size_t kResampledBudget = 24u << 20;  // pixels, ~96 MB

// Lays `picture` (sampled at box + offset - box origin, i.e. from (srcX, srcY)) over the box of the
// target, tinted by `color` and cut by `coverage` when given.
void CompositePicture(pixman_image_t* target, pixman_image_t* picture, pixman_image_t* coverage,
                      const PixelRect& box, int srcX, int srcY, const engine::Color& tint) {
  const pixman_color_t color = Premultiplied(tint);
  const bool white = tint.r >= 1 && tint.g >= 1 && tint.b >= 1;
  const bool opaque = tint.a >= 1;
  if (white && (opaque || !coverage)) {
    ImageRef alpha;
    if (!opaque) {
      const pixman_color_t a{0, 0, 0, color.alpha};
      alpha = ImageRef(pixman_image_create_solid_fill(&a));
    }
    pixman_image_composite32(PIXMAN_OP_OVER, picture, coverage ? coverage : alpha.image, target, srcX, srcY,
                             0, 0, box.x, box.y, box.width, box.height);
    return;
  }
  // A coloured tint multiplies each channel: the picture is tinted into a scratch box first (a
  // component-alpha mask multiplies per channel), then laid over the target.
  ImageRef tinted(pixman_image_create_bits(PIXMAN_a8r8g8b8, box.width, box.height, nullptr, 0));
  ImageRef tintMask(pixman_image_create_solid_fill(&color));
  pixman_image_set_component_alpha(tintMask.image, 1);
  pixman_image_composite32(PIXMAN_OP_SRC, picture, tintMask.image, tinted.image, srcX, srcY, 0, 0, 0, 0,
                           box.width, box.height);
  pixman_image_composite32(PIXMAN_OP_OVER, tinted.image, coverage, target, 0, 0, 0, 0, box.x, box.y,
                           box.width, box.height);
}

}  // namespace

bool PixmanCompositor::ScaledKey::operator<(const ScaledKey& o) const {
  return std::tie(texture, x, y, w, h, toW, toH, tint) <
         std::tie(o.texture, o.x, o.y, o.w, o.h, o.toW, o.toH, o.tint);
}

namespace {

// Resamples a texture region to toW × toH pixels with a proper filter (shrinking averages every texel
// it covers), into `out`.
void Resample(const DrawCommand& cmd, int toW, int toH, uint32_t* out) {
  const engine::Texture& tex = *cmd.texture;
  auto* first =
      const_cast<uint32_t*>(tex.pixels.data()) + static_cast<size_t>(cmd.region.y) * tex.width + cmd.region.x;
  ImageRef src(
      pixman_image_create_bits(PIXMAN_a8r8g8b8, cmd.region.width, cmd.region.height, first, tex.width * 4));
  ImageRef dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, toW, toH, out, toW * 4));
  const double sx = static_cast<double>(cmd.region.width) / toW,
               sy = static_cast<double>(cmd.region.height) / toH;
  pixman_f_transform ft;
  pixman_f_transform_init_scale(&ft, sx, sy);
  pixman_transform t;
  pixman_transform_from_pixman_f_transform(&t, &ft);
  pixman_image_set_transform(src.image, &t);
  pixman_image_set_repeat(src.image, PIXMAN_REPEAT_PAD);
  int params = 0;
  pixman_fixed_t* filter = pixman_filter_create_separable_convolution(
      &params, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_LINEAR,
      PIXMAN_KERNEL_LINEAR, sx > 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE,
      sy > 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE, 1, 1);
  if (filter) {
    pixman_image_set_filter(src.image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, filter, params);
    free(filter);
  } else {
    pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dst.image, 0, 0, 0, 0, 0, 0, toW, toH);
}

uint64_t Packed(const pixman_color_t& c) {
  return (uint64_t{c.alpha} << 48) | (uint64_t{c.red} << 32) | (uint64_t{c.green} << 16) | c.blue;
}

// The picture at toW × toH into `out`, each channel multiplied by `tint` when given: the same
// arithmetic as tinting at draw time (a component-alpha mask), so a kept copy looks the same.
void MakeCopy(const DrawCommand& cmd, int toW, int toH, const pixman_color_t* tint, uint32_t* out) {
  const bool sameSize = toW == cmd.region.width && toH == cmd.region.height;
  if (!tint) {
    Resample(cmd, toW, toH, out);
    return;
  }
  const engine::Texture& tex = *cmd.texture;
  std::vector<uint32_t> resized;
  ImageRef source;
  if (sameSize) {
    auto* first = const_cast<uint32_t*>(tex.pixels.data()) + static_cast<size_t>(cmd.region.y) * tex.width +
                  cmd.region.x;
    source = ImageRef(pixman_image_create_bits(PIXMAN_a8r8g8b8, toW, toH, first, tex.width * 4));
  } else {
    resized.resize(static_cast<size_t>(toW) * toH);
    Resample(cmd, toW, toH, resized.data());
    source = ImageRef(pixman_image_create_bits(PIXMAN_a8r8g8b8, toW, toH, resized.data(), toW * 4));
  }
  ImageRef dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, toW, toH, out, toW * 4));
  ImageRef mask(pixman_image_create_solid_fill(tint));
  pixman_image_set_component_alpha(mask.image, 1);
  pixman_image_composite32(PIXMAN_OP_SRC, source.image, mask.image, dst.image, 0, 0, 0, 0, 0, 0, toW, toH);
}

}  // namespace

const uint32_t* PixmanCompositor::Prepared(const DrawCommand& cmd, int toW, int toH, bool tinted,
                                           std::vector<uint32_t>& scratch) {
  const pixman_color_t tint = Premultiplied(cmd.color);
  const ScaledKey key{cmd.texture.get(), cmd.region.x, cmd.region.y, cmd.region.width,
                      cmd.region.height, toW,          toH,          tinted ? Packed(tint) : kUntinted};
  auto it = _scaled.find(key);
  if (it != _scaled.end() && it->second.owner.lock() != cmd.texture) {
    _scaledPixels -= it->second.pixels.size();
    _scaled.erase(it);
    it = _scaled.end();
  }
  if (it != _scaled.end() && !it->second.pixels.empty()) {
    it->second.lastUsed = _frame;
    return it->second.pixels.data();
  }
  // A size or tint seen once (a picture being scaled or recoloured by an animation) is made for this
  // draw only; one seen again this frame or the last is kept.
  const bool again = it != _scaled.end() && it->second.lastUsed >= _frame - 1;
  if (!again) {
    if (it == _scaled.end()) it = _scaled.emplace(key, Scaled{cmd.texture, {}, _frame}).first;
    it->second.lastUsed = _frame;
    scratch.resize(static_cast<size_t>(toW) * toH);
    MakeCopy(cmd, toW, toH, tinted ? &tint : nullptr, scratch.data());
    return scratch.data();
  }
  it->second.pixels.resize(static_cast<size_t>(toW) * toH);
  MakeCopy(cmd, toW, toH, tinted ? &tint : nullptr, it->second.pixels.data());
  _scaledPixels += it->second.pixels.size();
  it->second.lastUsed = _frame;
  return it->second.pixels.data();
}

void PixmanCompositor::Draw(pixman_image_t* target, const DrawCommand& cmd) {
  if (cmd.region.empty() || cmd.color.a <= 0) return;
  Affine toDevice = cmd.toDevice;
  const bool hasPolygon = cmd.polygon.size() >= 3;
  const bool axisAligned = IsAxisAligned(toDevice) && !hasPolygon;
  // Unscaled pictures and labels land on whole pixels.
  if (!hasPolygon && std::abs(toDevice.a - 1) < 1e-3f && std::abs(toDevice.d - 1) < 1e-3f && axisAligned) {
    toDevice.a = toDevice.d = 1;
    toDevice.tx = std::round(toDevice.tx);
    toDevice.ty = std::round(toDevice.ty);
  }

  // Device outline of what is drawn.
  std::vector<Vec2> outline;
  const float w = static_cast<float>(cmd.region.width), h = static_cast<float>(cmd.region.height);
  if (hasPolygon) {
    for (Vec2 p : cmd.polygon) outline.push_back(toDevice.Apply(p));
  } else {
    outline = {toDevice.Apply({0, 0}), toDevice.Apply({w, 0}), toDevice.Apply({w, h}),
               toDevice.Apply({0, h})};
  }
  float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
  for (Vec2 p : outline) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  PixelRect box;
  if (axisAligned) {
    // Edges round to the nearest pixel, so neighbouring pieces (nine-slice) meet without gaps or overlap.
    box.x = static_cast<int>(std::lround(minX));
    box.y = static_cast<int>(std::lround(minY));
    box.width = static_cast<int>(std::lround(maxX)) - box.x;
    box.height = static_cast<int>(std::lround(maxY)) - box.y;
    // An unflipped picture: drawn from a copy at its on-screen size, without a transform.
    if (cmd.source == DrawCommand::Source::Texture && toDevice.a > 0 && toDevice.d > 0 && box.width > 0 &&
        box.height > 0 && static_cast<size_t>(box.width) * box.height <= kMaxResampledPixels) {
      const PixelRect full = box;
      box = box.Intersect(cmd.clip).Intersect(
          {0, 0, pixman_image_get_width(target), pixman_image_get_height(target)});
      if (box.empty()) return;
      const engine::Texture& tex = *cmd.texture;
      const bool sameSize = full.width == cmd.region.width && full.height == cmd.region.height;
      // A fade alone (white at partial alpha) stays a single pass through a solid mask; a colour is
      // baked into the copy.
      const bool tinted = cmd.color.r < 1 || cmd.color.g < 1 || cmd.color.b < 1;
      uint32_t* pixels;
      int stride;
      std::vector<uint32_t> scratch;
      if (sameSize && !tinted) {
        pixels = const_cast<uint32_t*>(tex.pixels.data()) + static_cast<size_t>(cmd.region.y) * tex.width +
                 cmd.region.x;
        stride = tex.width * 4;
      } else {
        pixels = const_cast<uint32_t*>(Prepared(cmd, full.width, full.height, tinted, scratch));
        stride = full.width * 4;
      }
      ImageRef view(pixman_image_create_bits(PIXMAN_a8r8g8b8, full.width, full.height, pixels, stride));
      CompositePicture(target, view.image, nullptr, box, box.x - full.x, box.y - full.y,
                       tinted ? engine::Color::White() : cmd.color);
      return;
    }
  } else {
    box.x = static_cast<int>(std::floor(minX));
    box.y = static_cast<int>(std::floor(minY));
    box.width = static_cast<int>(std::ceil(maxX)) - box.x;
    box.height = static_cast<int>(std::ceil(maxY)) - box.y;
  }
  box = box.Intersect(cmd.clip).Intersect(
      {0, 0, pixman_image_get_width(target), pixman_image_get_height(target)});
  if (box.empty()) return;

  // Coverage of rotated quads and fill polygons, as a mask over the box.
  ImageRef coverage;
  const bool needsCoverage = hasPolygon || (!axisAligned && cmd.source == DrawCommand::Source::Color);
  if (needsCoverage) {
    coverage = ImageRef(pixman_image_create_bits(PIXMAN_a8, box.width, box.height, nullptr, 0));
    std::vector<pixman_triangle_t> tris;
    for (size_t i = 1; i + 1 < outline.size(); ++i)
      tris.push_back({Fixed(outline[0]), Fixed(outline[i]), Fixed(outline[i + 1])});
    if (!hasPolygon)
      tris = {{Fixed(outline[0]), Fixed(outline[1]), Fixed(outline[2])},
              {Fixed(outline[0]), Fixed(outline[2]), Fixed(outline[3])}};
    pixman_add_triangles(coverage.image, -box.x, -box.y, static_cast<int>(tris.size()), tris.data());
  }

  const pixman_color_t color = Premultiplied(cmd.color);
  switch (cmd.source) {
    case DrawCommand::Source::Color: {
      ImageRef solid(pixman_image_create_solid_fill(&color));
      pixman_image_composite32(PIXMAN_OP_OVER, solid.image, coverage.image, target, 0, 0, 0, 0, box.x, box.y,
                               box.width, box.height);
      return;
    }
    case DrawCommand::Source::Label: {
      const LabelBitmap& label = *cmd.label;
      ImageRef mask(pixman_image_create_bits(
          PIXMAN_a8, label.width, label.height,
          reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(label.alpha.data())), label.stride));
      SetInverseTransform(mask.image, toDevice);
      pixman_image_set_filter(
          mask.image, IsPixelShift(toDevice) ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
      ImageRef solid(pixman_image_create_solid_fill(&color));
      pixman_image_composite32(PIXMAN_OP_OVER, solid.image, mask.image, target, 0, 0, box.x, box.y, box.x,
                               box.y, box.width, box.height);
      return;
    }
    case DrawCommand::Source::Texture: {
      const engine::Texture& tex = *cmd.texture;
      auto* first = const_cast<uint32_t*>(tex.pixels.data()) + static_cast<size_t>(cmd.region.y) * tex.width +
                    cmd.region.x;
      ImageRef view(pixman_image_create_bits(PIXMAN_a8r8g8b8, cmd.region.width, cmd.region.height, first,
                                             tex.width * 4));
      SetInverseTransform(view.image, toDevice);
      pixman_image_set_filter(
          view.image, IsPixelShift(toDevice) ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
      // Straight quads repeat their edge texels, so the filter does not fade the seams between the pieces
      // of a nine-slice; anything else fades to transparent at its edge, which smooths it.
      pixman_image_set_repeat(view.image, axisAligned ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
      CompositePicture(target, view.image, coverage.image, box, box.x, box.y, cmd.color);
      return;
    }
  }
}

size_t PixmanCompositor::resampledCopies() const {
  return static_cast<size_t>(std::count_if(_scaled.begin(), _scaled.end(),
                                           [](const auto& kv) { return !kv.second.pixels.empty(); }));
}

void PixmanCompositor::Render(pixman_image_t* target, const std::vector<DrawCommand>& commands,
                              engine::Color background) {
  ++_frame;
  const pixman_color_t bg = Premultiplied(background);
  const pixman_box32_t all{0, 0, pixman_image_get_width(target), pixman_image_get_height(target)};
  pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &bg, 1, &all);
  for (const DrawCommand& c : commands) Draw(target, c);
  // Copies not drawn this frame go once the budget is exceeded, oldest first; those of dead pictures
  // go at once.
  for (auto it = _scaled.begin(); it != _scaled.end();) {
    const bool candidate = it->second.pixels.empty();
    if (it->second.owner.expired() || _frame - it->second.lastUsed > (candidate ? 1 : 600)) {
      _scaledPixels -= it->second.pixels.size();
      it = _scaled.erase(it);
    } else {
      ++it;
    }
  }
  while (_scaledPixels > kResampledBudget) {
    auto oldest = std::min_element(_scaled.begin(), _scaled.end(), [](const auto& a, const auto& b) {
      return a.second.lastUsed < b.second.lastUsed;
    });
    if (oldest == _scaled.end() || oldest->second.lastUsed == _frame) break;
    _scaledPixels -= oldest->second.pixels.size();
    _scaled.erase(oldest);
  }
}

SoftwareSurface::SoftwareSurface(int width, int height)
    : _width(width), _height(height), _stride(width * 4), _owned(static_cast<size_t>(width) * height, 0) {
  _pixels = _owned.data();
  _image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, _pixels, _stride);
}

SoftwareSurface::SoftwareSurface(int width, int height, uint32_t* pixels, int stride)
    : _width(width), _height(height), _stride(stride), _pixels(pixels) {
  _image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, _pixels, _stride);
}

SoftwareSurface::~SoftwareSurface() {
  pixman_image_unref(_image);
}

}  // namespace platform
