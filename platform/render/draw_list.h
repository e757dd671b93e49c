#pragma once
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/draw_order.h"
#include "platform/render/viewport.h"

namespace platform {

struct LabelBitmap;
class TextRenderer;

// One primitive for a backend: a rectangle of a source (texture pixels, label coverage, or a flat colour)
// mapped onto the device by an affine transform, optionally cut down to a polygon.
struct DrawCommand {
  enum class Source { Color, Texture, Label };
  Source source = Source::Color;
  std::shared_ptr<const engine::Texture> texture;
  std::shared_ptr<const LabelBitmap> label;
  // Texture and label: the pixels used, x, y from the top-left. Colour: the size of the quad, at 0, 0.
  PixelRect region;
  // Region coordinates (0..width right, 0..height down) to device pixels.
  engine::Affine toDevice;
  // When not empty, only this polygon is drawn, in region coordinates: star-shaped around its first
  // point, drawn as the fan of triangles from it.
  std::vector<engine::Vec2> polygon;
  // Tint (texture), text colour (label) or fill; straight alpha, canvas-group alpha already applied.
  engine::Color color;
  // Device pixels the command may touch: the canvas, narrowed by any mask.
  PixelRect clip;
};

// Turns this frame's draw order into backend commands for a surface laid out by `viewport`. Texts are
// laid out and rasterised (through the cache) at the pixel size they will be shown at.
std::vector<DrawCommand> BuildDrawList(const std::vector<engine::DrawItem>& items, const Viewport& viewport,
                                       TextRenderer& text);

}  // namespace platform
