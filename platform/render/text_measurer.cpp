#include "platform/render/text_measurer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/ui/input_field.h"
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

engine::Rect LocateCaret(TextRenderer& text, const engine::Text& t, int index) {
  const engine::Rect box = t.rectTransform().rect();
  const TextRequest req = RequestFor(t, {box.width, box.height});
  const int anchor = static_cast<int>(t.alignment);
  const TextLayout& layout = text.Layout(req);
  // An empty text has no lines; its caret sits on one empty line of the font's height.
  const float lineHeight = layout.lineHeight > 0 ? layout.lineHeight : req.fontSize * t.lineSpacing;
  const engine::Vec2 block{layout.Width(), layout.lines.empty() ? lineHeight : layout.Height()};
  const engine::Vec2 origin =
      TextRenderer::BlockOrigin(block, box, req.align, static_cast<VerticalAlign>(anchor / 3));
  auto lineLeft = [&](float width) {
    if (req.align == HorizontalAlign::Center) return origin.x + (block.x - width) / 2;
    if (req.align == HorizontalAlign::Right) return origin.x + block.x - width;
    return origin.x;
  };
  auto onLine = [&](size_t line, float x) {
    return engine::Rect{x, origin.y - lineHeight * static_cast<float>(line + 1), 0, lineHeight};
  };
  // Where the caret stands in a cluster: its glyphs' extent, read from its reading start, with a
  // ligature (lam-alef) shared evenly among the characters it joins.
  const auto count = static_cast<int64_t>(DecodeUtf8(t.text).size());
  auto clusterEnd = [&](int64_t start) {
    int64_t end = count;
    for (const LayoutLine& line : layout.lines)
      for (const LayoutGlyph& g : line.glyphs)
        if (static_cast<int64_t>(g.cluster) > start) end = std::min(end, static_cast<int64_t>(g.cluster));
    return std::max(end, start + 1);
  };
  // The cluster holding the character before the caret, or failing that the one after it.
  auto find = [&](bool before) -> std::optional<engine::Rect> {
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const LayoutLine& line = layout.lines[i];
      int64_t best = -1;
      for (const LayoutGlyph& g : line.glyphs) {
        const auto c = static_cast<int64_t>(g.cluster);
        if (before ? (c < index && c > best) : (c >= index && (best < 0 || c < best))) best = c;
      }
      if (best < 0) continue;
      float left = INFINITY, right = -INFINITY;
      bool rtl = false;
      for (const LayoutGlyph& g : line.glyphs)
        if (static_cast<int64_t>(g.cluster) == best) {
          left = std::min(left, g.x);
          right = std::max(right, g.x + g.advance);
          rtl = g.rightToLeft;
        }
      const float share =
          before
              ? std::min(1.f, static_cast<float>(index - best) / static_cast<float>(clusterEnd(best) - best))
              : 0.f;
      const float x = rtl ? right - share * (right - left) : left + share * (right - left);
      return onLine(i, lineLeft(line.width) + x);
    }
    return std::nullopt;
  };
  if (index > 0)
    if (auto r = find(true)) return *r;
  if (auto r = find(false)) return *r;
  return onLine(0, lineLeft(0));
}

void InstallCaretLocator(TextRenderer& text) {
  engine::InputField::SetCaretLocator(
      [&text](const engine::Text& t, int index) { return LocateCaret(text, t, index); });
}

void InstallTextMeasurer() {
  InstallTextMeasurer(TextRenderer::Shared());
  InstallCaretLocator(TextRenderer::Shared());
}

}  // namespace platform
