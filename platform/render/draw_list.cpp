/*
 * Flattens UI graphics into draw commands that carry their own transform, clip and colour, so a
 * compositor needs no knowledge of the UI classes. BuildDrawList walks the items in order,
 * prepares a Context for each visible one and hands it to the function for its type. Images of
 * both kinds are reduced to source regions and local rectangles, which Emit turns into commands;
 * text adds its commands itself. Local space has y up, while regions and the device have y down,
 * so the flips here must stay in step. Commands are painted in list order, later ones on top.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/image.h"
#include "platform/engine/ui/outline.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/render/text_renderer.h"

namespace platform {
namespace {

using engine::Affine;
using engine::Color;
using engine::Rect;
using engine::Vec2;

constexpr float kPi = 3.14159265358979f;

// What all commands of one graphic share. It holds references to the viewport and the output list,
// so it must not outlive the BuildDrawList call.
struct Context {
  const Viewport& viewport;
  Affine localToDevice;
  PixelRect clip;
  Color color;
  std::vector<DrawCommand>& out;
};

// Region coordinates (x right, y down over `size`) onto a rectangle of the graphic's local space.
Affine RegionToLocal(Vec2 size, const Rect& r) {
  // The negative scale flips y. A 10x20 region onto a rect at (5, 5) of 100x40 scales by 10 and
  // -2: region (0, 0) lands on (5, 45), the top-left, and (10, 20) on (105, 5). The lower bound
  // avoids dividing by an empty size.
  return {r.width / std::max(size.x, 1e-6f), 0, 0, -r.height / std::max(size.y, 1e-6f), r.x, r.y + r.height};
}

// Starts out as a plain colour; callers switch it to a texture once they know there are pixels to
// show.
struct Source {
  DrawCommand::Source kind = DrawCommand::Source::Color;
  std::shared_ptr<const engine::Texture> texture;
  PixelRect region;  // for a colour: the quad's size
};

// Draws the part `part` (x, y from the top-left, in region pixels) of `src` onto the local rect `dest`.
void Emit(Context& c, const Source& src, PixelRect part, const Rect& dest, std::vector<Vec2> polygon = {}) {
  // Callers rely on this to drop empty pieces, such as the cells of a sliced image without a
  // border on one side.
  if (part.empty() || dest.width <= 0 || dest.height <= 0) return;
  DrawCommand cmd;
  cmd.source = src.kind;
  cmd.texture = src.texture;
  if (src.kind == DrawCommand::Source::Texture) {
    // Parts are relative to the sprite: with the sprite at (64, 32) in its texture, part (8, 0)
    // reads from (72, 32).
    cmd.region = {src.region.x + part.x, src.region.y + part.y, part.width, part.height};
  } else {
    cmd.region = {0, 0, part.width, part.height};
  }
  // The right-hand factor applies first: region to local, then local to device.
  cmd.toDevice = c.localToDevice *
                 RegionToLocal({static_cast<float>(part.width), static_cast<float>(part.height)}, dest);
  cmd.polygon = std::move(polygon);
  cmd.color = c.color;
  cmd.clip = c.clip;
  c.out.push_back(std::move(cmd));
}

// Unit-square point (x right, y up) to region coordinates (x right, y down).
Vec2 UnitToRegion(Vec2 p, const PixelRect& r) {
  // In a 100x50 region the unit origin, bottom-left, becomes (0, 50).
  return {p.x * r.width, (1 - p.y) * r.height};
}

// Where a ray from `c` (inside the unit square or on its edge) at `degrees` leaves the square.
Vec2 ExitPoint(Vec2 c, float degrees) {
  // Takes the nearest of the sides the ray heads for and skips those it runs parallel to. From
  // (0.5, 0.5) at 45 degrees both sides are 0.707 away, giving (1, 1). The clamp removes rounding
  // past the edge.
  const float rad = degrees * kPi / 180, dx = std::cos(rad), dy = std::sin(rad);
  float t = 1e9f;
  if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, -c.x / dx);
  if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, -c.y / dy);
  return {std::clamp(c.x + t * dx, 0.f, 1.f), std::clamp(c.y + t * dy, 0.f, 1.f)};
}

// fmod keeps the sign of its input, so -90 needs the extra turn to become 270.
float Wrap360(float a) {
  a = std::fmod(a, 360.f);
  return a < 0 ? a + 360 : a;
}

// The pie of a radial fill, cut to the unit square: its centre, then its outline in sweep order.
std::vector<Vec2> RadialPolygon(engine::FillMethod method, int origin, bool clockwise, float amount) {
  // Angles are in degrees, counter-clockwise from the right, with y up. The caller deals with
  // amounts of 0 and 1, so the sweep here is always partial.
  Vec2 centre{0.5f, 0.5f};
  float start = 0, range = 360;
  // Keeps the table lookups below in range: 5 becomes 1.
  origin &= 3;
  switch (method) {
    case engine::FillMethod::Radial90: {
      static constexpr Vec2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      centre = kCorners[origin];
      range = 90;
      // Origin 0 is the bottom-left corner: clockwise the quarter runs from 90 down to 0,
      // counter-clockwise from 0 up to 90. Each further origin turns that by -90.
      start = 90.f - 90.f * static_cast<float>(origin) - (clockwise ? 0.f : 90.f);
      break;
    }
    case engine::FillMethod::Radial180: {
      static constexpr Vec2 kEdges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      centre = kEdges[origin];
      range = 180;
      // Origin 0 is the middle of the bottom edge: clockwise runs from 180 over the top to 0, the
      // other way from 0 to 180.
      start = 180.f - 90.f * static_cast<float>(origin) - (clockwise ? 0.f : 180.f);
      break;
    }
    default:
      // Origin 0 starts pointing down, 1 right, 2 up and 3 left.
      start = -90.f + 90.f * static_cast<float>(origin);
      break;
  }
  const float sweep = range * amount;
  const float end = clockwise ? start - sweep : start + sweep;
  // Example: a full circle, origin 2, clockwise, amount 0.25 sweeps from 90 to 0. The outline is
  // the centre, (0.5, 1), the corner (1, 1) and (1, 0.5).
  std::vector<Vec2> poly{centre, ExitPoint(centre, start)};
  struct Corner {
    float distance;
    Vec2 p;
  };
  std::vector<Corner> corners;
  for (Vec2 k : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    Vec2 d = k - centre;
    // In a quarter fill the centre is itself a corner and has no direction from itself.
    if (d.Length() < 1e-6f) continue;
    float angle = std::atan2(d.y, d.x) * 180 / kPi;
    float along = clockwise ? Wrap360(start - angle) : Wrap360(angle - start);
    // Corners at either end of the sweep are left out, since the exit points already supply them.
    if (along > 1e-4f && along < sweep - 1e-4f) corners.push_back({along, k});
  }
  // Corners must follow the sweep, or the outline would cross itself.
  std::sort(corners.begin(), corners.end(),
            [](const Corner& a, const Corner& b) { return a.distance < b.distance; });
  for (const Corner& k : corners) poly.push_back(k.p);
  poly.push_back(ExitPoint(centre, end));
  return poly;
}

// Shrinks one side so the picture fits inside, and the pivot shares out the spare room. A 200x100
// sprite in a 100x100 rect gets height 50, and with pivot 0.5 moves up by 25.
Rect PreserveAspect(const Rect& r, Vec2 native, Vec2 pivot) {
  if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteRatio = native.x / native.y, rectRatio = r.width / r.height;
  Rect out = r;
  if (spriteRatio > rectRatio) {
    out.height = r.width / spriteRatio;
    out.y = r.y + (r.height - out.height) * pivot.y;
  } else {
    out.width = r.height * spriteRatio;
    out.x = r.x + (r.width - out.width) * pivot.x;
  }
  return out;
}

// Cuts the sprite into nine cells: corners keep their proportion to the border, edges stretch
// along one axis and the middle along both. `border` is ordered left, bottom, right, top.
void EmitSliced(Context& c, const Source& src, const float border[4], const Rect& r) {
  const float w = static_cast<float>(src.region.width), h = static_cast<float>(src.region.height);
  // Borders in texels, clamped to the sprite; on screen one texel is one canvas unit, scaled down
  // together when the rect is too small for both borders.
  float left = std::clamp(border[0], 0.f, w), bottom = std::clamp(border[1], 0.f, h);
  // Right and top get only what left and bottom leave, so cells never overlap: width 10 with left
  // 8 cuts a right border of 5 to 2.
  float right = std::clamp(border[2], 0.f, w - left), top = std::clamp(border[3], 0.f, h - bottom);
  // Borders of 20 and 20 in a rect 30 wide are scaled by 0.75 to 15 each.
  float sx = (left + right > r.width && left + right > 0) ? r.width / (left + right) : 1;
  float sy = (bottom + top > r.height && bottom + top > 0) ? r.height / (bottom + top) : 1;
  const int srcX[4] = {0, static_cast<int>(std::lround(left)), static_cast<int>(std::lround(w - right)),
                       static_cast<int>(w)};
  // Source rows count from the top, so the top border comes first, matching dstY, which descends.
  const int srcY[4] = {0, static_cast<int>(std::lround(top)), static_cast<int>(std::lround(h - bottom)),
                       static_cast<int>(h)};
  const float dstX[4] = {r.x, r.x + left * sx, r.x + r.width - right * sx, r.x + r.width};
  const float dstY[4] = {r.y + r.height, r.y + r.height - top * sy, r.y + bottom * sy, r.y};  // top down
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      PixelRect part{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
      // Since dstY descends, the cell's lower edge is the entry at row + 1.
      Rect dest{dstX[col], dstY[row + 1], dstX[col + 1] - dstX[col], dstY[row] - dstY[row + 1]};
      Emit(c, src, part, dest);
    }
}

void EmitTiled(Context& c, const Source& src, const Rect& r) {
  const float tw = static_cast<float>(src.region.width), th = static_cast<float>(src.region.height);
  // An empty region would divide by zero below and give the loops a step of 0.
  if (tw < 1 || th < 1) return;
  // Too many tiles would flood the frame; beyond that the sprite is stretched once.
  if ((r.width / tw) * (r.height / th) > 4096)
    return Emit(c, src, {0, 0, src.region.width, src.region.height}, r);
  // Tiles start at the bottom-left; the last row and column are cut.
  for (float y = r.y; y < r.y + r.height - 1e-3f; y += th) {
    // A 64-texel sprite over 150 units gives tiles of 64, 64 and 22. The tolerance in the loop
    // condition avoids an extra sliver caused by rounding.
    const float hh = std::min(th, r.y + r.height - y);
    // At least one texel, or Emit would drop a very thin last tile.
    const int rows = std::max(1, static_cast<int>(std::lround(hh)));
    for (float x = r.x; x < r.x + r.width - 1e-3f; x += tw) {
      const float ww = std::min(tw, r.x + r.width - x);
      const int cols = std::max(1, static_cast<int>(std::lround(ww)));
      // A cut tile keeps the sprite's bottom rows, because tiles grow upwards while rows count
      // downwards: 22 rows of 64 start at row 42.
      Emit(c, src, {0, src.region.height - rows, cols, rows}, {x, y, ww, hh});
    }
  }
}

void EmitImage(Context& c, const engine::Image& image, const Rect& rect) {
  Source src;
  // Without a sprite the native size equals the rect, so PreserveAspect changes nothing.
  Vec2 native{rect.width, rect.height};
  const engine::Sprite* sprite = image.sprite.get();
  if (sprite && sprite->texture && !sprite->texture->pixels.empty()) {
    const engine::Texture& t = *sprite->texture;
    // Edges are rounded and clamped one by one, the far edge never before the near one, so the
    // size can't be negative. y is used as a texture row directly, without the flip uvRect needs.
    int x0 = std::clamp(static_cast<int>(std::lround(sprite->rect.x)), 0, t.width);
    int y0 = std::clamp(static_cast<int>(std::lround(sprite->rect.y)), 0, t.height);
    int x1 = std::clamp(static_cast<int>(std::lround(sprite->rect.x + sprite->rect.width)), x0, t.width);
    int y1 = std::clamp(static_cast<int>(std::lround(sprite->rect.y + sprite->rect.height)), y0, t.height);
    src.kind = DrawCommand::Source::Texture;
    src.texture = sprite->texture;
    src.region = {x0, y0, x1 - x0, y1 - y0};
    native = sprite->nativeSize();
  } else {
    // No picture: a flat quad of the colour, at the rect's resolution so fills cut it finely.
    src.region = {0, 0, std::max(1, static_cast<int>(std::ceil(rect.width))),
                  std::max(1, static_cast<int>(std::ceil(rect.height)))};
  }
  const PixelRect whole{0, 0, src.region.width, src.region.height};
  using engine::ImageType;
  switch (image.type) {
    case ImageType::Sliced:
      if (sprite && src.kind == DrawCommand::Source::Texture &&
          (sprite->border[0] > 0 || sprite->border[1] > 0 || sprite->border[2] > 0 || sprite->border[3] > 0))
        return EmitSliced(c, src, sprite->border, rect);
      return Emit(c, src, whole, rect);
    case ImageType::Tiled:
      // Only textures are tiled; a flat colour looks the same stretched once.
      if (src.kind == DrawCommand::Source::Texture) return EmitTiled(c, src, rect);
      return Emit(c, src, whole, rect);
    case ImageType::Filled: {
      const Rect r = image.preserveAspect ? PreserveAspect(rect, native, image.transform().pivot) : rect;
      const float amount = engine::Clamp01(image.fillAmount);
      if (amount <= 0) return;
      // A full fill needs no polygon, so the cutting below sees only amounts between 0 and 1.
      if (amount >= 1) return Emit(c, src, whole, r);
      std::vector<Vec2> unit;
      if (image.fillMethod == engine::FillMethod::Horizontal) {
        // Origin 1 fills from the right: amount 0.3 covers 0.7 to 1.
        float x0 = image.fillOrigin == 1 ? 1 - amount : 0, x1 = x0 + amount;
        unit = {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
      } else if (image.fillMethod == engine::FillMethod::Vertical) {
        float y0 = image.fillOrigin == 1 ? 1 - amount : 0, y1 = y0 + amount;
        unit = {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
      } else {
        unit = RadialPolygon(image.fillMethod, image.fillOrigin, image.fillClockwise, amount);
      }
      std::vector<Vec2> poly;
      for (Vec2 p : unit) poly.push_back(UnitToRegion(p, whole));
      // The whole picture is placed and then cut by the polygon, so it doesn't stretch as the
      // amount changes.
      return Emit(c, src, whole, r, std::move(poly));
    }
    case ImageType::Simple:
    default:
      return Emit(c, src, whole,
                  image.preserveAspect ? PreserveAspect(rect, native, image.transform().pivot) : rect);
  }
}

void EmitRawImage(Context& c, const engine::RawImage& raw, const Rect& rect) {
  Source src;
  if (raw.texture && !raw.texture->pixels.empty()) {
    const engine::Texture& t = *raw.texture;
    const Rect& uv = raw.uvRect;
    // uvRect is bottom-up, texture rows top-down.
    int x0 = std::clamp(static_cast<int>(std::lround(uv.x * t.width)), 0, t.width);
    int x1 = std::clamp(static_cast<int>(std::lround((uv.x + uv.width) * t.width)), x0, t.width);
    // The lowest quarter (y 0, height 0.25) of 100 rows is rows 75 to 100. The clamps cut a uvRect
    // that reaches past the texture instead of repeating it.
    int y0 = std::clamp(static_cast<int>(std::lround((1 - uv.y - uv.height) * t.height)), 0, t.height);
    int y1 = std::clamp(static_cast<int>(std::lround((1 - uv.y) * t.height)), y0, t.height);
    src.kind = DrawCommand::Source::Texture;
    src.texture = raw.texture;
    src.region = {x0, y0, x1 - x0, y1 - y0};
  } else {
    // One pixel is enough, since Emit stretches it over the rect and no fill cuts it.
    src.region = {0, 0, 1, 1};
  }
  Emit(c, src, {0, 0, src.region.width, src.region.height}, rect);
}

void EmitText(Context& c, const engine::Text& t, const Rect& rect, TextRenderer& text) {
  if (t.text.empty()) return;
  // Rasterise at the pixel size the text will have on screen, so it is sharp at any window size.
  const Affine& m = c.localToDevice;
  // The root of the determinant is the mean scale, whatever the rotation or flip: scales of 2 and
  // -8 give 4.
  const float pixelsPerUnit = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
  if (pixelsPerUnit <= 1e-4f) return;
  const TextRequest req = RequestFor(t, {rect.width, rect.height});
  const int anchor = static_cast<int>(t.alignment);
  auto label = text.Rasterize(req, pixelsPerUnit);
  if (!label) return;
  // Dividing by 3 needs alignments numbered row by row, three to a row: 4 gives row 1.
  const Vec2 origin =
      TextRenderer::BlockOrigin(label->blockSize, rect, req.align, static_cast<VerticalAlign>(anchor / 3));
  const float inv = 1 / label->scale;
  // The bitmap has a margin of `pad` pixels around the text block, so it starts that much left of
  // and above the origin: pad 4 at scale 2 is 2 units.
  const Affine labelToLocal{inv, 0, 0, -inv, origin.x - label->pad * inv, origin.y + label->pad * inv};
  // The offset is in local units, so an outline grows with the window. All commands of one text
  // share the same label.
  auto emit = [&](Vec2 offset, Color color) {
    DrawCommand cmd;
    cmd.source = DrawCommand::Source::Label;
    cmd.label = label;
    cmd.region = {0, 0, label->width, label->height};
    Affine shifted = labelToLocal;
    shifted.tx += offset.x;
    shifted.ty += offset.y;
    cmd.toDevice = m * shifted;
    cmd.color = color;
    cmd.clip = c.clip;
    c.out.push_back(std::move(cmd));
  };
  const auto* outline = t.gameObject().GetComponent<engine::Outline>();
  if (outline && outline->enabled() && outline->effectDistance > 0) {
    // The same coverage laid under the face in a ring of offsets: enough for outlines a few units wide.
    Color colour = outline->effectColor;
    // The outline fades along with the text, whose alpha already includes the item's.
    colour.a *= c.color.a;
    constexpr int kSteps = 12;
    const float d = outline->effectDistance;
    // Twelve copies, 30 degrees apart, go out before the face so that it covers them.
    for (int i = 0; i < kSteps; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / kSteps;
      emit({std::cos(angle) * d, std::sin(angle) * d}, colour);
    }
  }
  emit({0, 0}, c.color);
}

// The y flip swaps the corners, hence min and max. Edges are rounded rather than sizes, so clips
// that touch on the canvas also touch in pixels.
PixelRect DeviceClip(const Viewport& vp, const Rect& world) {
  const Affine m = vp.CanvasToDevice();
  Vec2 a = m.Apply(world.min()), b = m.Apply(world.max());
  int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))),
      x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
  int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))),
      y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::vector<DrawCommand> BuildDrawList(const std::vector<engine::DrawItem>& items, const Viewport& viewport,
                                       TextRenderer& text) {
  std::vector<DrawCommand> out;
  // One command per item is only a starting size: sliced, tiled and outlined graphics add more.
  out.reserve(items.size());
  const PixelRect canvas = viewport.CanvasPixels();
  const Affine canvasToDevice = viewport.CanvasToDevice();
  for (const engine::DrawItem& item : items) {
    engine::Graphic* g = item.graphic;
    if (!g) continue;
    Color color = g->color;
    color.a *= item.alpha;
    if (color.a <= 0.f) continue;
    // Even an unclipped graphic is limited to the canvas, so nothing is drawn on the window area
    // around it.
    Context c{viewport, canvasToDevice * g->rectTransform().LocalToWorld(),
              item.clipped ? canvas.Intersect(DeviceClip(viewport, item.clip)) : canvas, color, out};
    if (c.clip.empty()) continue;
    const Rect rect = g->rectTransform().rect();
    // A graphic of any other type adds no command.
    if (auto* image = dynamic_cast<engine::Image*>(g))
      EmitImage(c, *image, rect);
    else if (auto* raw = dynamic_cast<engine::RawImage*>(g))
      EmitRawImage(c, *raw, rect);
    else if (auto* label = dynamic_cast<engine::Text*>(g))
      EmitText(c, *label, rect, text);
  }
  return out;
}

}  // namespace platform
