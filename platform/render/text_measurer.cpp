#include "platform/render/text_measurer.h"

#include <cmath>

#include "platform/engine/ui/text.h"
#include "platform/render/text_renderer.h"

namespace platform {

void InstallTextMeasurer(TextRenderer& text) {
  engine::Text::SetMeasurer([&text](const engine::Text& t, float maxWidth) -> engine::Vec2 {
    if (t.text.empty()) return {0, 0};
    TextRequest req;
    req.text = t.text;
    req.font = t.font;
    req.fontSize = static_cast<float>(t.fontSize);
    req.lineSpacing = t.lineSpacing;
    req.asGiven = t.direction == engine::TextDirection::AsGiven;
    // The preferred size is that of the text at its own size; best fit only shrinks it into a box.
    req.wrap = std::isfinite(maxWidth) && maxWidth > 0;
    req.box = {req.wrap ? maxWidth : 0, 0};
    const TextLayout& layout = text.Layout(req);
    return {layout.Width(), layout.Height()};
  });
}

void InstallTextMeasurer() {
  InstallTextMeasurer(TextRenderer::Shared());
}

}  // namespace platform
