/*
 * Turns a world into pixels in memory: its draw order becomes a draw list, which the compositor
 * paints onto the surface. Surface and compositor live on between frames, so a later frame can
 * redraw just what changed.
 */
#include "platform/render/offscreen_renderer.h"

#include "platform/engine/ui/draw_order.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/png_io.h"
#include "platform/render/text_renderer.h"

namespace platform {

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : OffscreenRenderer(width, height, TextRenderer::Shared()) {}

OffscreenRenderer::OffscreenRenderer(int width, int height, TextRenderer& text)
    : _surface(width, height), _text(text) {}

void OffscreenRenderer::Render(engine::World& world) {
  auto commands = BuildDrawList(engine::CollectDrawOrder(world), viewport(), _text);
  _compositor.Render(_surface.image(), commands, background);
  _text.EndFrame();
}

// The surface's stride is in bytes; the division by four gives pixels.
bool OffscreenRenderer::WritePng(const std::string& path) const {
  return platform::WritePng(path, _surface.pixels(), _surface.width(), _surface.height(),
                            _surface.stride() / 4);
}

}  // namespace platform
