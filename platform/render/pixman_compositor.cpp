/*
 * Paints a list of draw commands onto a pixman image, redrawing just the parts that differ from
 * the previous frame. Render records the commands and compares them with the last records to get a
 * damaged region, plans the commands that reach it into pieces, finds from the top down what
 * opaque areas hide, then draws the rest from the bottom up. The target must therefore keep its
 * pixels between calls. Scaled, tinted and combined pictures live in caches that age by _frame,
 * and a picture is kept once it is wanted again in the same or the next planned frame.
 */
#include "platform/render/pixman_compositor.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "platform/render/text_renderer.h"

namespace platform {
namespace {

using engine::Affine;
using engine::Vec2;

// Owns one reference to a pixman image. Move assignment swaps, so an image held before is released
// when the temporary dies. The reference does not cover pixels handed to pixman by pointer: those
// buffers must outlive the image.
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

// Clamping comes before the cast, since a value outside 0 to 1 would not fit 16 bits. 0.5 gives
// 32767.5, which rounds to 32768.
uint16_t Channel(float v) {
  return static_cast<uint16_t>(std::lround(engine::Clamp01(v) * 65535));
}

// Pixman blends colours already multiplied by their alpha. Red at alpha 0.5 becomes red 32768,
// green 0, blue 0, alpha 32768.
pixman_color_t Premultiplied(const engine::Color& c) {
  const float a = engine::Clamp01(c.a);
  return {Channel(c.r * a), Channel(c.g * a), Channel(c.b * a), Channel(a)};
}

// Tests for rotation and skew alone. A mirrored transform, with a negative a or d, still passes,
// so callers that cannot draw flips check the signs themselves.
bool IsAxisAligned(const Affine& m) {
  return std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f;
}

// A whole-pixel shift with no scale: sampled nearest, so pictures and labels stay sharp.
bool IsPixelShift(const Affine& m) {
  return std::abs(m.a - 1) < 1e-4f && std::abs(m.d - 1) < 1e-4f && IsAxisAligned(m) &&
         std::abs(m.tx - std::round(m.tx)) < 1e-3f && std::abs(m.ty - std::round(m.ty)) < 1e-3f;
}

// Pixman asks, for a target pixel, where to sample the source, so it needs the inverse of the
// drawing transform. The matrix is row by row, which puts c beside a and b beside d; the bottom
// row stays that of the identity.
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

// Pixman's fixed point has 16 bits before the point and 16 after, so coordinates must stay within
// about ±32768.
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
  // One composite call takes one mask. A white tint needs at most a fade, which can use that slot
  // unless a coverage mask already fills it; a fade together with coverage goes the longer way
  // below.
  if (white && (opaque || !coverage)) {
    ImageRef alpha;
    if (!opaque) {
      const pixman_color_t a{0, 0, 0, color.alpha};
      alpha = ImageRef(pixman_image_create_solid_fill(&a));
    }
    // When neither coverage nor a fade is given the mask is null, and the picture is blended as it
    // is. The mask is read from its own corner, so coverage must be as large as the box.
    pixman_image_composite32(PIXMAN_OP_OVER, picture, coverage ? coverage : alpha.image, target, srcX, srcY,
                             0, 0, box.x, box.y, box.width, box.height);
    return;
  }
  // A coloured tint multiplies each channel: the picture is tinted into a scratch box first (a
  // component-alpha mask multiplies per channel), then laid over the target.
  ImageRef tinted(pixman_image_create_bits(PIXMAN_a8r8g8b8, box.width, box.height, nullptr, 0));
  // The colour is premultiplied, so this one pass applies the fade too: an opaque white texel
  // under red at alpha 0.5 becomes half red with half alpha, ready for OVER.
  ImageRef tintMask(pixman_image_create_solid_fill(&color));
  pixman_image_set_component_alpha(tintMask.image, 1);
  pixman_image_composite32(PIXMAN_OP_SRC, picture, tintMask.image, tinted.image, srcX, srcY, 0, 0, 0, 0,
                           box.width, box.height);
  pixman_image_composite32(PIXMAN_OP_OVER, tinted.image, coverage, target, 0, 0, 0, 0, box.x, box.y,
                           box.width, box.height);
}

}  // namespace

// Every field that shapes the copy's pixels takes part in the order; leaving one out would let two
// different pictures share a copy. The texture counts by address alone, which is why Prepared also
// checks the owner.
bool PixmanCompositor::ScaledKey::operator<(const ScaledKey& o) const {
  return std::tie(texture, x, y, w, h, toW, toH, tint) <
         std::tie(o.texture, o.x, o.y, o.w, o.h, o.toW, o.toH, o.tint);
}

// `at` is measured from the group's own corner, so a group that moves across the screen as a whole
// keeps its key and its combined picture.
bool PixmanCompositor::Member::operator<(const Member& o) const {
  return std::tie(texture, region.x, region.y, region.width, region.height, at.x, at.y, at.width, at.height,
                  color) < std::tie(o.texture, o.region.x, o.region.y, o.region.width, o.region.height,
                                    o.at.x, o.at.y, o.at.width, o.at.height, o.color);
}

namespace {

// Resamples a texture region to toW × toH pixels with a proper filter (shrinking averages every texel
// it covers), into `out`.
void Resample(const DrawCommand& cmd, int toW, int toH, uint32_t* out) {
  const engine::Texture& tex = *cmd.texture;
  // Points at the region's first texel and keeps the whole texture's row length, so the region is
  // read in place. The const_cast serves pixman's signature; the pixels are only read.
  auto* first =
      const_cast<uint32_t*>(tex.pixels.data()) + static_cast<size_t>(cmd.region.y) * tex.width + cmd.region.x;
  ImageRef src(
      pixman_image_create_bits(PIXMAN_a8r8g8b8, cmd.region.width, cmd.region.height, first, tex.width * 4));
  ImageRef dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, toW, toH, out, toW * 4));
  // Texels per output pixel: 200 texels shrunk to 50 pixels give 4. This already leads from output
  // to source, so it goes into the transform without being inverted.
  const double sx = static_cast<double>(cmd.region.width) / toW,
               sy = static_cast<double>(cmd.region.height) / toH;
  pixman_f_transform ft;
  pixman_f_transform_init_scale(&ft, sx, sy);
  pixman_transform t;
  pixman_transform_from_pixman_f_transform(&t, &ft);
  pixman_image_set_transform(src.image, &t);
  // The filter reaches past the region's edge. Repeating the edge texels there keeps the border
  // from fading to transparent, and a neighbour in the same texture cannot bleed in, since the
  // source image ends at the region.
  pixman_image_set_repeat(src.image, PIXMAN_REPEAT_PAD);
  int params = 0;
  // The sampling kernel is chosen for each axis. Shrinking uses a box, which averages the texels
  // an output pixel covers; enlarging uses an impulse, leaving the linear kernel to interpolate
  // between texels.
  pixman_fixed_t* filter = pixman_filter_create_separable_convolution(
      &params, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_LINEAR,
      PIXMAN_KERNEL_LINEAR, sx > 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE,
      sy > 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE, 1, 1);
  if (filter) {
    pixman_image_set_filter(src.image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, filter, params);
    // Pixman keeps its own copy of the filter values, so the array is released here.
    free(filter);
  } else {
    // Without a filter array the copy is still made, with plain bilinear sampling.
    pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dst.image, 0, 0, 0, 0, 0, 0, toW, toH);
}

// Packs 16 bits a channel, alpha on top, to serve as a cache key: opaque red gives
// 0xffffffff00000000.
uint64_t Packed(const pixman_color_t& c) {
  return (uint64_t{c.alpha} << 48) | (uint64_t{c.red} << 32) | (uint64_t{c.green} << 16) | c.blue;
}

// The picture at toW × toH into `out`, each channel multiplied by `tint` when given: the same
// arithmetic as tinting at draw time (a component-alpha mask), so a kept copy looks the same.
void MakeCopy(const DrawCommand& cmd, int toW, int toH, const pixman_color_t* tint, uint32_t* out) {
  const bool sameSize = toW == cmd.region.width && toH == cmd.region.height;
  // An untinted copy is asked for only when the size differs, because PictureOf sends the
  // same-size case to Direct. The same-size shortcut below therefore matters for tinted copies
  // alone.
  if (!tint) {
    Resample(cmd, toW, toH, out);
    return;
  }
  const engine::Texture& tex = *cmd.texture;
  // Declared before `source`, which may point into it, so that it is destroyed after the image.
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

namespace {

// The largest rectangle of fully opaque pixels (`stride` in pixels).
PixelRect LargestOpaqueRect(const uint32_t* pixels, int width, int height, int stride) {
  // Each row is read as a chart of column heights, and the stack holds columns whose rectangles
  // can still grow to the right. A lower column closes the taller ones before it. Heights 2, 3, 1
  // and the final 0: at the third column the 3 closes with area 3 and the 2 with width 2 and area
  // 4; at the end the 1 closes with area 3, so the answer is 2 by 2.
  std::vector<int> run(static_cast<size_t>(width) + 1, 0);  // opaque pixels up to this row; a 0 at the end
  std::vector<int> stack;
  PixelRect best;
  int64_t bestArea = 0;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) run[x] = (row[x] >> 24) == 0xff ? run[x] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= width; ++x) {
      // Of two equal heights the earlier closes too narrow, but the later one then reaches back
      // over it, so the full width is still measured.
      while (!stack.empty() && run[stack.back()] >= run[x]) {
        const int tall = run[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const int64_t area = int64_t{tall} * (x - left);
        // The first of several equal areas wins. With no opaque pixel nothing beats 0 and the
        // result stays empty.
        if (area > bestArea) {
          bestArea = area;
          best = {left, y - tall + 1, x - left, tall};
        }
      }
      stack.push_back(x);
    }
  }
  return best;
}

PixelRect Moved(const PixelRect& r, int dx, int dy) {
  return r.empty() ? PixelRect{} : PixelRect{r.x + dx, r.y + dy, r.width, r.height};
}

// The bounds of both. Empty rectangles are passed over, or one lying at the origin would stretch
// the result to the corner of the screen.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.Intersect(outer) == inner;
}

// At most this many pictures are combined into one, and the first may be no larger than this.
constexpr size_t kMaxGroup = 4;
// Since later members must lie inside the first picture, this also bounds the combined one: 262144
// pixels, 1 MiB at four bytes each.
constexpr size_t kMaxGroupPixels = 512 * 512;
// All combined pictures together.
constexpr size_t kCombinedBudget = 8u << 20;  // pixels, ~32 MB

}  // namespace

// Ties a pixman region to a scope. Copying is forbidden because two owners would release the same
// storage.
struct PixmanCompositor::Region {
  pixman_region32_t r;
  Region() { pixman_region32_init(&r); }
  explicit Region(const PixelRect& b) { pixman_region32_init_rect(&r, b.x, b.y, b.width, b.height); }
  ~Region() { pixman_region32_fini(&r); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
};

namespace {

// Device outline of what a command draws.
std::vector<Vec2> Outline(const DrawCommand& cmd, const Affine& toDevice) {
  // Fewer than three points count as no polygon, here and in the other methods. The quad's corners
  // go round in order, so triangles 0-1-2 and 0-2-3 fill it.
  std::vector<Vec2> outline;
  if (cmd.polygon.size() >= 3) {
    for (Vec2 p : cmd.polygon) outline.push_back(toDevice.Apply(p));
    return outline;
  }
  const float w = static_cast<float>(cmd.region.width), h = static_cast<float>(cmd.region.height);
  return {toDevice.Apply({0, 0}), toDevice.Apply({w, 0}), toDevice.Apply({w, h}), toDevice.Apply({0, h})};
}

// Pixman's boxes hold corners, with the right and bottom edges exclusive: x 10, y 20, 5 by 5
// becomes 10, 20, 15, 25.
pixman_box32_t Box(const PixelRect& r) {
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

}  // namespace

// Hands out the next buffer of this frame; Render starts over at the first one. Old pixels may
// still be in it, so the caller has to overwrite or clear all of it.
std::vector<uint32_t>& PixmanCompositor::Scratch(size_t pixels) {
  if (_scratchUsed == _scratch.size()) _scratch.emplace_back();
  std::vector<uint32_t>& buffer = _scratch[_scratchUsed++];
  buffer.resize(pixels);
  return buffer;
}

// An entry with no pixels only notes that this key was seen. The result is a kept copy, a copy in
// scratch memory on a first sighting, or a new kept copy on a second. The pointer returned is good
// for this frame's drawing; Forget may release what it points to.
PixmanCompositor::Picture PixmanCompositor::Prepared(const DrawCommand& cmd, int toW, int toH, bool tinted) {
  const pixman_color_t tint = Premultiplied(cmd.color);
  const ScaledKey key{cmd.texture.get(), cmd.region.x, cmd.region.y, cmd.region.width,
                      cmd.region.height, toW,          toH,          tinted ? Packed(tint) : kUntinted};
  auto it = _scaled.find(key);
  // A new texture can be allocated at the address of a dead one and so match its key. Comparing
  // the owner catches this, and the old copy is dropped.
  if (it != _scaled.end() && it->second.owner.lock() != cmd.texture) {
    _scaledPixels -= it->second.pixels.size();
    _scaled.erase(it);
    it = _scaled.end();
  }
  if (it != _scaled.end() && !it->second.pixels.empty()) {
    it->second.lastUsed = _frame;
    return {it->second.pixels.data(), toW * 4, it->second.opaque};
  }
  // A size or tint seen once (a picture being scaled or recoloured by an animation) is made for this
  // draw only; one seen again this frame or the last is kept.
  const bool again = it != _scaled.end() && it->second.lastUsed >= _frame - 1;
  if (!again) {
    if (it == _scaled.end()) it = _scaled.emplace(key, Scaled{cmd.texture, {}, {}, _frame}).first;
    it->second.lastUsed = _frame;
    // Tells the next Render to plan even if nothing changed, so that this key is seen a second
    // time and its copy is kept.
    _madeForOneDraw = true;
    std::vector<uint32_t>& scratch = Scratch(static_cast<size_t>(toW) * toH);
    MakeCopy(cmd, toW, toH, tinted ? &tint : nullptr, scratch.data());
    // Not measured: a picture that changes every frame is seldom worth the look.
    return {scratch.data(), toW * 4, {}};
  }
  it->second.pixels.resize(static_cast<size_t>(toW) * toH);
  MakeCopy(cmd, toW, toH, tinted ? &tint : nullptr, it->second.pixels.data());
  it->second.opaque = LargestOpaqueRect(it->second.pixels.data(), toW, toH, toW);
  // Has to match what is subtracted when an entry is dropped, or the budget check in Evict would
  // drift.
  _scaledPixels += it->second.pixels.size();
  it->second.lastUsed = _frame;
  return {it->second.pixels.data(), toW * 4, it->second.opaque};
}

// Draws straight from the texture's memory, with no copy. The row length is the whole texture's,
// not the region's.
PixmanCompositor::Picture PixmanCompositor::Direct(const DrawCommand& cmd) {
  const engine::Texture& tex = *cmd.texture;
  const uint32_t* first = tex.pixels.data() + static_cast<size_t>(cmd.region.y) * tex.width + cmd.region.x;
  // Measured once for the whole texture: any part of its opaque rectangle is opaque, whichever region
  // of it is drawn.
  auto it = _measured.find(&tex);
  if (it == _measured.end() || it->second.owner.lock() != cmd.texture)
    it = _measured
             .insert_or_assign(&tex, Measured{cmd.texture, LargestOpaqueRect(tex.pixels.data(), tex.width,
                                                                             tex.height, tex.width)})
             .first;
  // Cuts the opaque rectangle to the region and measures it from the region's corner. Opaque 10,
  // 10, 80 by 80 with region 50, 0, 50 by 50 gives 50, 10, 40 by 40, then 0, 10, 40 by 40.
  return {first, tex.width * 4, Moved(it->second.opaque.Intersect(cmd.region), -cmd.region.x, -cmd.region.y)};
}

// The box a textured quad fills on the target when it can be drawn without a transform, not yet
// cut by clip or target. An empty result sends the command down the general path; it does not mean
// that there is nothing to draw.
PixelRect PixmanCompositor::StraightPicture(const DrawCommand& cmd) {
  if (cmd.source != DrawCommand::Source::Texture || cmd.region.empty() || cmd.color.a <= 0 ||
      cmd.polygon.size() >= 3)
    return {};
  const Affine& m = cmd.toDevice;
  if (!IsAxisAligned(m) || m.a <= 0 || m.d <= 0) return {};
  Affine toDevice = m;
  if (std::abs(m.a - 1) < 1e-3f && std::abs(m.d - 1) < 1e-3f) {
    // Unscaled pictures land on whole pixels.
    toDevice.a = toDevice.d = 1;
    // With the scale set to exactly 1 and a whole-pixel origin, the box is as large as the region,
    // which lets PictureOf use the texture itself instead of a resampled copy.
    toDevice.tx = std::round(toDevice.tx);
    toDevice.ty = std::round(toDevice.ty);
  }
  const float w = static_cast<float>(cmd.region.width), h = static_cast<float>(cmd.region.height);
  const Vec2 origin = toDevice.Apply({0, 0});
  float minX = origin.x, maxX = minX, minY = origin.y, maxY = minY;
  for (Vec2 corner : {Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}}) {
    const Vec2 q = toDevice.Apply(corner);
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  // Edges round to the nearest pixel, so neighbouring pieces (nine-slice) meet without gaps or overlap.
  PixelRect box;
  // The size comes from the rounded edges, not from a rounded width: pieces spanning 0 to 10.4 and
  // 10.4 to 20 become 0 to 10 and 10 to 20, sharing the edge at 10.
  box.x = static_cast<int>(std::lround(minX));
  box.y = static_cast<int>(std::lround(minY));
  box.width = static_cast<int>(std::lround(maxX)) - box.x;
  box.height = static_cast<int>(std::lround(maxY)) - box.y;
  // Pictures that round away to nothing, or would need a very large copy, are left to the
  // transform path, which samples them while drawing.
  if (box.empty() || static_cast<size_t>(box.width) * box.height > kMaxResampledPixels) return {};
  return box;
}

// Works out where a command lands, which pixels it uses and which part surely hides what lies
// below. `box` and `opaque` are in target pixels and already cut by the clip. A piece with an
// empty box is skipped by Render.
PixmanCompositor::Piece PixmanCompositor::Plan(const DrawCommand& cmd, const PixelRect& target) {
  Piece p;
  p.command = &cmd;
  if (cmd.region.empty() || cmd.color.a <= 0) return p;
  const PixelRect full = StraightPicture(cmd);
  if (!full.empty()) {
    // An unflipped picture: drawn from a copy at its on-screen size, without a transform.
    p.full = full;
    // `full` stays uncut beside `box`, because the distance between their corners tells where in
    // the picture to start reading.
    p.box = full.Intersect(cmd.clip).Intersect(target);
    if (p.box.empty()) return p;
    p.picture = PictureOf(cmd, full, &p.fade);
    // Faded pixels let the background through however opaque the picture is, so they may not count
    // as covering.
    if (p.fade.a >= 1) p.opaque = Moved(p.picture.opaque, full.x, full.y).Intersect(p.box);
    return p;
  }
  Affine toDevice = cmd.toDevice;
  const bool hasPolygon = cmd.polygon.size() >= 3;
  p.axisAligned = IsAxisAligned(toDevice) && !hasPolygon;
  // Unscaled labels land on whole pixels.
  if (!hasPolygon && std::abs(toDevice.a - 1) < 1e-3f && std::abs(toDevice.d - 1) < 1e-3f && p.axisAligned) {
    toDevice.a = toDevice.d = 1;
    toDevice.tx = std::round(toDevice.tx);
    toDevice.ty = std::round(toDevice.ty);
  }
  p.toDevice = toDevice;
  const std::vector<Vec2> outline = Outline(cmd, toDevice);
  float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
  for (Vec2 q : outline) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  PixelRect& box = p.box;
  // Straight edges round to the nearest pixel, while slanted ones go outwards to take in partly
  // covered pixels: a span from 10.6 to 20.4 becomes 11 to 20 when straight and 10 to 21
  // otherwise.
  if (p.axisAligned) {
    box.x = static_cast<int>(std::lround(minX));
    box.y = static_cast<int>(std::lround(minY));
    box.width = static_cast<int>(std::lround(maxX)) - box.x;
    box.height = static_cast<int>(std::lround(maxY)) - box.y;
  } else {
    box.x = static_cast<int>(std::floor(minX));
    box.y = static_cast<int>(std::floor(minY));
    box.width = static_cast<int>(std::ceil(maxX)) - box.x;
    box.height = static_cast<int>(std::ceil(maxY)) - box.y;
  }
  box = box.Intersect(cmd.clip).Intersect(target);
  // A straight flat quad fills its box.
  if (cmd.source == DrawCommand::Source::Color && p.axisAligned && cmd.color.a >= 1) p.opaque = box;
  return p;
}

// Picks the source of the pixels: the texture itself when size and colour are unchanged, else a
// copy. `fade` receives what is left to apply while drawing. A tinted copy already contains its
// alpha, so it gets white; passing the colour again would apply it twice.
PixmanCompositor::Picture PixmanCompositor::PictureOf(const DrawCommand& cmd, const PixelRect& full,
                                                      engine::Color* fade) {
  const bool sameSize = full.width == cmd.region.width && full.height == cmd.region.height;
  // A fade alone (white at partial alpha) stays a single pass through a solid mask; a colour is baked
  // into the copy.
  const bool tinted = cmd.color.r < 1 || cmd.color.g < 1 || cmd.color.b < 1;
  *fade = tinted ? engine::Color::White() : cmd.color;
  if (sameSize && !tinted) return Direct(cmd);
  return Prepared(cmd, full.width, full.height, tinted);
}

// Merges consecutive pictures into one, so the screen is blended once instead of once for each.
// The caller ensures that they share a clip, are all straight and lie inside the first one's box,
// `full`. Keeping follows the same steps as in Prepared.
PixmanCompositor::Piece PixmanCompositor::PlanGroup(const DrawCommand* first, size_t count,
                                                    const PixelRect& full, const PixelRect& target) {
  Piece p;
  p.command = first;
  p.full = full;
  p.box = full.Intersect(first->clip).Intersect(target);
  if (p.box.empty()) return p;
  std::vector<Member> key;
  key.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const DrawCommand& cmd = first[i];
    // The clip is not part of the key: the picture is combined uncut, and only the piece's box is
    // cut.
    key.push_back({cmd.texture.get(), cmd.region, Moved(StraightPicture(cmd), -full.x, -full.y),
                   Packed(Premultiplied(cmd.color))});
  }
  auto it = _combined.find(key);
  if (it != _combined.end()) {
    for (size_t i = 0; i < count; ++i)
      if (it->second.owners[i].lock() != first[i].texture) {
        _combinedPixels -= it->second.pixels.size();
        _combined.erase(it);
        it = _combined.end();
        break;
      }
  }
  if (it != _combined.end() && !it->second.pixels.empty()) {
    it->second.lastUsed = _frame;
  } else {
    // As with resampled copies: a group seen once is combined for this draw only.
    const bool again = it != _combined.end() && it->second.lastUsed >= _frame - 1;
    if (it == _combined.end()) {
      Combined entry;
      for (size_t i = 0; i < count; ++i) entry.owners.push_back(first[i].texture);
      entry.lastUsed = _frame;
      it = _combined.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.lastUsed = _frame;
    const size_t pixels = static_cast<size_t>(full.width) * full.height;
    std::vector<uint32_t>* buffer = &it->second.pixels;
    if (again) {
      buffer->resize(pixels);
      _combinedPixels += pixels;
    } else {
      _madeForOneDraw = true;
      buffer = &Scratch(pixels);
    }
    // The members are blended over what is in the buffer, and reused memory may hold another
    // picture, so it starts out transparent.
    std::fill(buffer->begin(), buffer->end(), 0u);
    ImageRef canvas(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, full.width, full.height, buffer->data(), full.width * 4));
    for (size_t i = 0; i < count; ++i) {
      // Read from the map's key, because the local one has been moved away when the entry is new.
      const PixelRect at = it->first[i].at;
      engine::Color fade;
      // Only the size of this rectangle matters to PictureOf. The member may come from, or be
      // added to, the cache of resampled copies.
      const Picture member = PictureOf(first[i], Moved(at, full.x, full.y), &fade);
      ImageRef view(pixman_image_create_bits(PIXMAN_a8r8g8b8, at.width, at.height,
                                             const_cast<uint32_t*>(member.pixels), member.stride));
      CompositePicture(canvas.image, view.image, nullptr, at, 0, 0, fade);
    }
    // Measured even when made for one draw, unlike a single copy in Prepared, so a new group can
    // already hide what lies beneath it.
    const PixelRect opaque = LargestOpaqueRect(buffer->data(), full.width, full.height, full.width);
    if (again) it->second.opaque = opaque;
    p.picture = {buffer->data(), full.width * 4, opaque};
    p.opaque = Moved(opaque, full.x, full.y).Intersect(p.box);
    return p;
  }
  p.picture = {it->second.pixels.data(), full.width * 4, it->second.opaque};
  p.opaque = Moved(it->second.opaque, full.x, full.y).Intersect(p.box);
  return p;
}

// Blends one piece over the target, within whatever clip Render has set. A piece with a ready
// picture needs an offset alone; the others are sampled through their transform.
void PixmanCompositor::DrawPiece(pixman_image_t* target, const Piece& p) {
  const DrawCommand& cmd = *p.command;
  const PixelRect& box = p.box;
  if (p.picture.pixels) {
    ImageRef view(pixman_image_create_bits(PIXMAN_a8r8g8b8, p.full.width, p.full.height,
                                           const_cast<uint32_t*>(p.picture.pixels), p.picture.stride));
    // Starts reading where the visible box begins: a picture at x -20 whose box starts at 0 is
    // read from its column 20.
    CompositePicture(target, view.image, nullptr, box, box.x - p.full.x, box.y - p.full.y, p.fade);
    return;
  }
  const bool hasPolygon = cmd.polygon.size() >= 3;
  const std::vector<Vec2> outline = Outline(cmd, p.toDevice);
  // Coverage of rotated quads and fill polygons, as a mask over the box.
  ImageRef coverage;
  // A flat colour has no edge of its own, so a slanted quad needs a mask to shape it. Slanted
  // pictures and labels do without one, as sampling past their edge gives transparent.
  const bool needsCoverage = hasPolygon || (!p.axisAligned && cmd.source == DrawCommand::Source::Color);
  if (needsCoverage) {
    coverage = ImageRef(pixman_image_create_bits(PIXMAN_a8, box.width, box.height, nullptr, 0));
    std::vector<pixman_triangle_t> tris;
    // A fan from the first point: five points give triangles 0-1-2, 0-2-3 and 0-3-4. It matches
    // the outline when the outline is convex.
    for (size_t i = 1; i + 1 < outline.size(); ++i)
      tris.push_back({Fixed(outline[0]), Fixed(outline[i]), Fixed(outline[i + 1])});
    if (!hasPolygon)
      tris = {{Fixed(outline[0]), Fixed(outline[1]), Fixed(outline[2])},
              {Fixed(outline[0]), Fixed(outline[2]), Fixed(outline[3])}};
    // The negative offset moves the triangles from target coordinates to the mask's, whose corner
    // is the corner of the box.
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
      // The label's bitmap holds only coverage and serves as the mask over a solid fill, so its
      // colour is chosen while drawing. Pixman takes the row length in bytes and needs a multiple
      // of four.
      ImageRef mask(pixman_image_create_bits(
          PIXMAN_a8, label.width, label.height,
          reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(label.alpha.data())), label.stride));
      SetInverseTransform(mask.image, p.toDevice);
      pixman_image_set_filter(
          mask.image, IsPixelShift(p.toDevice) ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
      ImageRef solid(pixman_image_create_solid_fill(&color));
      // The mask starts at the box's target position, not at 0, because its inverse transform
      // expects target coordinates. The texture case below passes the same position as its source
      // origin.
      pixman_image_composite32(PIXMAN_OP_OVER, solid.image, mask.image, target, 0, 0, box.x, box.y, box.x,
                               box.y, box.width, box.height);
      return;
    }
    case DrawCommand::Source::Texture: {
      const engine::Texture& tex = *cmd.texture;
      // What arrives here is mirrored, rotated, cut by a polygon, or of a size StraightPicture
      // turned down.
      auto* first = const_cast<uint32_t*>(tex.pixels.data()) + static_cast<size_t>(cmd.region.y) * tex.width +
                    cmd.region.x;
      ImageRef view(pixman_image_create_bits(PIXMAN_a8r8g8b8, cmd.region.width, cmd.region.height, first,
                                             tex.width * 4));
      SetInverseTransform(view.image, p.toDevice);
      pixman_image_set_filter(
          view.image, IsPixelShift(p.toDevice) ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
      // Straight quads repeat their edge texels, so the filter does not fade the seams between the pieces
      // of a nine-slice; anything else fades to transparent at its edge, which smooths it.
      pixman_image_set_repeat(view.image, p.axisAligned ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
      CompositePicture(target, view.image, coverage.image, box, box.x, box.y, cmd.color);
      return;
    }
  }
}

// Entries without pixels merely note a sighting, so they are left out of the count.
size_t PixmanCompositor::resampledCopies() const {
  return static_cast<size_t>(std::count_if(_scaled.begin(), _scaled.end(),
                                           [](const auto& kv) { return !kv.second.pixels.empty(); }));
}

size_t PixmanCompositor::combinedPictures() const {
  return static_cast<size_t>(std::count_if(_combined.begin(), _combined.end(),
                                           [](const auto& kv) { return !kv.second.pixels.empty(); }));
}

// Notes what a command draws, for comparison with the next frame, and `reach`, the target area it
// can touch. An invisible command keeps an empty reach, so it neither damages the target nor gets
// prepared.
PixmanCompositor::Drawn PixmanCompositor::Record(const DrawCommand& cmd, const PixelRect& target) {
  Drawn d{cmd.source, nullptr, cmd.region, cmd.clip, cmd.toDevice, cmd.color, cmd.polygon, {}};
  if (cmd.source == DrawCommand::Source::Texture) d.picture = cmd.texture;
  if (cmd.source == DrawCommand::Source::Label) d.picture = cmd.label;
  if (cmd.region.empty() || cmd.color.a <= 0) return d;
  const Affine& m = cmd.toDevice;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  auto add = [&, first = true](Vec2 q) mutable {
    const Vec2 p = m.Apply(q);
    // The first point sets the bounds; starting from zero would pull the target's corner into each
    // of them.
    if (first) minX = maxX = p.x, minY = maxY = p.y, first = false;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  };
  if (cmd.polygon.size() >= 3) {
    for (Vec2 q : cmd.polygon) add(q);
  } else {
    const float w = static_cast<float>(cmd.region.width), h = static_cast<float>(cmd.region.height);
    for (Vec2 q : {Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}}) add(q);
  }
  // A pixel of margin: edges round and filters spread.
  const int x0 = static_cast<int>(std::floor(minX)) - 1, y0 = static_cast<int>(std::floor(minY)) - 1;
  // With the margin, a span from 10.2 to 20.2 reaches from 9 to 22.
  const int x1 = static_cast<int>(std::ceil(maxX)) + 1, y1 = static_cast<int>(std::ceil(maxY)) + 1;
  d.reach = PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(cmd.clip).Intersect(target);
  return d;
}

// Numbers are compared exactly, so the slightest move counts as a change. Pictures are compared by
// pointer, not by their pixels. The polygon sizes must match before the points are compared,
// because std::equal is given no end for the second list.
bool PixmanCompositor::Drawn::Same(const Drawn& o) const {
  const Affine &m = toDevice, &n = o.toDevice;
  return source == o.source && picture == o.picture && region == o.region && clip == o.clip &&
         color == o.color && m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx &&
         m.ty == n.ty && polygon.size() == o.polygon.size() &&
         std::equal(polygon.begin(), polygon.end(), o.polygon.begin(),
                    [](Vec2 p, Vec2 q) { return p.x == q.x && p.y == q.y; });
}

void PixmanCompositor::Changes(const std::vector<Drawn>& before, const std::vector<Drawn>& now,
                               Region& damage) {
  // The frames share a run of commands at each end; between them, commands at the same place are
  // compared one to one when both frames have as many, and otherwise all are taken as changed.
  size_t head = 0;
  while (head < before.size() && head < now.size() && before[head].Same(now[head])) ++head;
  // The tail stops where the head ended, so no command is counted in both. From A B C to A B N C
  // the head is 2 and the tail 1, which leaves N as the one change.
  size_t tail = 0;
  while (tail < before.size() - head && tail < now.size() - head &&
         before[before.size() - 1 - tail].Same(now[now.size() - 1 - tail]))
    ++tail;
  std::vector<pixman_box32_t> boxes;
  auto add = [&boxes](const Drawn& d) {
    if (!d.reach.empty()) boxes.push_back(Box(d.reach));
  };
  const size_t oldEnd = before.size() - tail, newEnd = now.size() - tail;
  if (oldEnd - head == newEnd - head) {
    for (size_t i = head; i < newEnd; ++i)
      if (!before[i].Same(now[i])) add(before[i]), add(now[i]);
  } else {
    for (size_t i = head; i < oldEnd; ++i) add(before[i]);
    for (size_t i = head; i < newEnd; ++i) add(now[i]);
  }
  if (boxes.empty()) return;
  // Many scattered changes (everything moving) are taken as their bounds, which costs less to draw
  // through than a fine-grained region.
  if (boxes.size() > 32) {
    pixman_box32_t all = boxes[0];
    for (const pixman_box32_t& b : boxes)
      all = {std::min(all.x1, b.x1), std::min(all.y1, b.y1), std::max(all.x2, b.x2), std::max(all.y2, b.y2)};
    boxes = {all};
  }
  Region changed;
  // The region was initialised by its constructor, so it is released before being set up again
  // from the boxes, which may overlap.
  pixman_region32_fini(&changed.r);
  pixman_region32_init_rects(&changed.r, boxes.data(), static_cast<int>(boxes.size()));
  pixman_region32_union(&damage.r, &damage.r, &changed.r);
}

void PixmanCompositor::Render(pixman_image_t* target, const std::vector<DrawCommand>& commands,
                              engine::Color background) {
  _hidden = 0;
  const PixelRect all{0, 0, pixman_image_get_width(target), pixman_image_get_height(target)};
  std::vector<Drawn> drawn;
  drawn.reserve(commands.size());
  for (const DrawCommand& c : commands) drawn.push_back(Record(c, all));
  Region damage;
  // On another target, at another size or over another background the earlier pixels are of no
  // use, so everything is damaged and no records are compared.
  if (target != _lastTarget || !(all == _lastArea) || !(background == _lastBackground))
    pixman_region32_union_rect(&damage.r, &damage.r, all.x, all.y, all.width, all.height);
  else
    Changes(_drawn, drawn, damage);
  // Stored before the early return below, so the next frame always compares with this one. From
  // here on _drawn[i] belongs to commands[i].
  _drawn = std::move(drawn);
  _lastTarget = target;
  _lastArea = all;
  _lastBackground = background;
  const pixman_box32_t* extents = pixman_region32_extents(&damage.r);
  _redrawn = pixman_region32_not_empty(&damage.r)
                 ? PixelRect{extents->x1, extents->y1, extents->x2 - extents->x1, extents->y2 - extents->y1}
                 : PixelRect{};
  // A frame like the last draws nothing, and only prepares again what the last made for one draw (so
  // that it is kept, as when drawn a second time).
  if (_redrawn.empty() && !_madeForOneDraw) return;
  // Counted only for frames that plan something, so an idle screen does not age the caches.
  ++_frame;
  _scratchUsed = 0;
  _madeForOneDraw = false;

  std::vector<Piece> pieces;
  pieces.reserve(commands.size());
  for (size_t i = 0; i < commands.size();) {
    const PixelRect full = StraightPicture(commands[i]);
    size_t count = 1;
    if (!full.empty() && static_cast<size_t>(full.width) * full.height <= kMaxGroupPixels)
      while (i + count < commands.size() && count < kMaxGroup &&
             commands[i + count].clip == commands[i].clip) {
        const PixelRect next = StraightPicture(commands[i + count]);
        if (next.empty() || !Inside(next, full)) break;
        ++count;
      }
    // Only what reaches a changed pixel is prepared.
    PixelRect reach = _drawn[i].reach;
    for (size_t k = 1; k < count; ++k) reach = Union(reach, _drawn[i + k].reach);
    const pixman_box32_t reachBox = Box(reach);
    // An unchanged frame lets everything through, since the aim is then to prepare the copies.
    // Otherwise a piece whose reach misses the damage is left out, and its cached picture is not
    // marked as used.
    if (_redrawn.empty() ||
        (!reach.empty() && pixman_region32_contains_rectangle(&damage.r, &reachBox) != PIXMAN_REGION_OUT)) {
      pieces.push_back(count > 1 ? PlanGroup(&commands[i], count, full, all) : Plan(commands[i], all));
      pieces.back().commands = count;
    }
    i += count;
  }
  if (_redrawn.empty()) return Forget();

  // From the top down: what opaque pieces cover, so nothing under them is drawn.
  enum class Shown : uint8_t { Hidden, Whole, Part };
  std::vector<Shown> shown(pieces.size(), Shown::Hidden);
  std::vector<std::unique_ptr<Region>> visible(pieces.size());
  Region covered;
  // `covered` holds only what lies above the current piece, so this order matters. An opaque area
  // is added after its own piece has been tested, or the piece would hide itself.
  for (size_t i = pieces.size(); i-- > 0;) {
    const Piece& p = pieces[i];
    if (p.box.empty()) continue;
    const pixman_box32_t box = Box(p.box);
    const auto changed = pixman_region32_contains_rectangle(&damage.r, &box);
    if (changed == PIXMAN_REGION_OUT) continue;
    const auto hidden = pixman_region32_contains_rectangle(&covered.r, &box);
    if (hidden == PIXMAN_REGION_IN) {
      _hidden += p.commands;
      continue;
    }
    // Drawing without a clip is allowed only if the whole box is damaged. Elsewhere the target
    // still shows the last frame, and blending a translucent piece there again would make it
    // denser.
    if (changed == PIXMAN_REGION_IN && hidden == PIXMAN_REGION_OUT) {
      shown[i] = Shown::Whole;
    } else {
      visible[i] = std::make_unique<Region>(p.box);
      pixman_region32_intersect(&visible[i]->r, &visible[i]->r, &damage.r);
      pixman_region32_subtract(&visible[i]->r, &visible[i]->r, &covered.r);
      if (!pixman_region32_not_empty(&visible[i]->r)) continue;
      shown[i] = Shown::Part;
    }
    // The opaque area may reach beyond the damage. That does no harm, because what is drawn is
    // limited to the damage anyway.
    if (!p.opaque.empty())
      pixman_region32_union_rect(&covered.r, &covered.r, p.opaque.x, p.opaque.y, p.opaque.width,
                                 p.opaque.height);
  }

  // The background shows only where nothing opaque lies.
  Region bare;
  pixman_region32_subtract(&bare.r, &damage.r, &covered.r);
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&bare.r, &n);
  const pixman_color_t bg = Premultiplied(background);
  // Replaces the old pixels instead of blending, which erases the last frame where no opaque piece
  // will be drawn.
  if (n > 0) pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &bg, n, boxes);

  for (size_t i = 0; i < pieces.size(); ++i) {
    if (shown[i] == Shown::Hidden) continue;
    const Piece& p = pieces[i];
    if (shown[i] == Shown::Part) pixman_image_set_clip_region32(target, &visible[i]->r);
    // Copying takes pixels as they are, so it needs a ready picture with no fade left to apply.
    // Opaque flat colours have no picture and go through DrawPiece.
    if (!p.opaque.empty() && p.picture.pixels && p.fade.a >= 1) {
      // Opaque pixels are copied; only the rest of the picture is blended.
      DrawOpaque(target, p, shown[i] == Shown::Part ? visible[i].get() : nullptr);
    } else {
      DrawPiece(target, p);
    }
    // The clip belongs to this piece alone; left in place it would cut the next one that is drawn
    // whole.
    if (shown[i] == Shown::Part) pixman_image_set_clip_region32(target, nullptr);
  }
  // Comes last, because the pieces point straight into the cached and scratch pixels that this may
  // release.
  Forget();
}

// Splits the visible area in two: inside the opaque rectangle pixels are copied without reading
// the target, and the rest is blended. The parts do not overlap, so their order does not matter. A
// null `visible` means the whole box.
void PixmanCompositor::DrawOpaque(pixman_image_t* target, const Piece& p, const Region* visible) {
  Region shownArea(p.box);
  if (visible) pixman_region32_copy(&shownArea.r, &visible->r);
  Region solid(p.opaque), rest;
  pixman_region32_intersect(&solid.r, &solid.r, &shownArea.r);
  pixman_region32_subtract(&rest.r, &shownArea.r, &solid.r);
  ImageRef view(pixman_image_create_bits(PIXMAN_a8r8g8b8, p.full.width, p.full.height,
                                         const_cast<uint32_t*>(p.picture.pixels), p.picture.stride));
  const PixelRect& box = p.box;
  for (auto [op, area] : {std::pair{PIXMAN_OP_SRC, &solid}, std::pair{PIXMAN_OP_OVER, &rest}}) {
    if (!pixman_region32_not_empty(&area->r)) continue;
    pixman_image_set_clip_region32(target, &area->r);
    pixman_image_composite32(op, view.image, nullptr, target, box.x - p.full.x, box.y - p.full.y, 0, 0, box.x,
                             box.y, box.width, box.height);
  }
  pixman_image_set_clip_region32(target, nullptr);
}

namespace {

// Kept pictures not drawn this frame go once `budget` (pixels) is exceeded, oldest first; those of dead
// pictures go at once, and those made for one draw after a frame.
template <class Cache, class Dead>
void Evict(Cache& cache, size_t& pixels, size_t budget, int64_t frame, Dead dead) {
  for (auto it = cache.begin(); it != cache.end();) {
    const bool candidate = it->second.pixels.empty();
    // An entry without pixels survives one more planned frame, just long enough for a second
    // sighting. A kept picture goes after more than 600 planned frames without use, even when the
    // budget is not reached.
    if (dead(it->second) || frame - it->second.lastUsed > (candidate ? 1 : 600)) {
      pixels -= it->second.pixels.size();
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
  while (pixels > budget) {
    auto oldest = std::min_element(cache.begin(), cache.end(), [](const auto& a, const auto& b) {
      return a.second.lastUsed < b.second.lastUsed;
    });
    // If even the oldest entry was used in this frame, they all were. The budget is then exceeded
    // for now, rather than dropping pictures that would have to be made again at once.
    if (oldest == cache.end() || oldest->second.lastUsed == frame) break;
    pixels -= oldest->second.pixels.size();
    cache.erase(oldest);
  }
}

}  // namespace

// Clears up after each planned frame. A combined picture goes as soon as one of its textures is
// dead. Measured rectangles hold no pixels, so they need no budget and go only with their texture.
void PixmanCompositor::Forget() {
  Evict(_scaled, _scaledPixels, kResampledBudget, _frame, [](const Scaled& s) { return s.owner.expired(); });
  Evict(_combined, _combinedPixels, kCombinedBudget, _frame, [](const Combined& c) {
    return std::any_of(c.owners.begin(), c.owners.end(), [](const auto& owner) { return owner.expired(); });
  });
  std::erase_if(_measured, [](const auto& kv) { return kv.second.owner.expired(); });
  // Scratch buffers this frame did not need are let go.
  _scratch.resize(_scratchUsed);
}

// Owns its pixels, which start as zero, that is, transparent. The stride is in bytes, four for
// each pixel.
SoftwareSurface::SoftwareSurface(int width, int height)
    : _width(width), _height(height), _stride(width * 4), _owned(static_cast<size_t>(width) * height, 0) {
  _pixels = _owned.data();
  _image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, _pixels, _stride);
}

// Draws into memory owned by the caller, which has to outlive the surface. `stride` is in bytes
// and may be longer than a row of pixels.
SoftwareSurface::SoftwareSurface(int width, int height, uint32_t* pixels, int stride)
    : _width(width), _height(height), _stride(stride), _pixels(pixels) {
  _image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, _pixels, _stride);
}

SoftwareSurface::~SoftwareSurface() {
  // Releases the pixman image alone. Owned pixels are freed afterwards with the member that holds
  // them, and borrowed ones stay with the caller.
  pixman_image_unref(_image);
}

}  // namespace platform
