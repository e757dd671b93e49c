#pragma once
#include <string>

#include "platform/engine/math.h"
#include "platform/render/pixman_compositor.h"
#include "platform/render/renderer.h"

namespace platform {

class TextRenderer;

// Draws into a memory surface with pixman; screenshots and tests read it or write it as PNG.
class OffscreenRenderer : public Renderer {
 public:
  OffscreenRenderer(int width, int height);
  OffscreenRenderer(int width, int height, TextRenderer& text);

  void Render(engine::World& world) override;
  Viewport viewport() const override { return Viewport::Fit(_surface.width(), _surface.height()); }
  const SoftwareSurface& surface() const { return _surface; }
  bool WritePng(const std::string& path) const;
  const PixmanCompositor& compositor() const { return _compositor; }
  // The next frame is drawn whole, as if everything on it had moved.
  void Invalidate() { _compositor.Invalidate(); }

  engine::Color background = engine::Color::Black();

 private:
  SoftwareSurface _surface;
  TextRenderer& _text;
  PixmanCompositor _compositor;
};

}  // namespace platform
