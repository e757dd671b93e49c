/*
 * Measures a label through the installed measurer, or estimates from character counts when none is
 * installed. The measurer sits in one static slot, so replacing it affects the later measurements
 * of every label.
 */
#include "platform/engine/ui/text.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

Text::Measurer& MeasurerSlot() {
  static Text::Measurer measurer;
  return measurer;
}

// Without a renderer: every character half the font size wide, lines broken by characters.
Vec2 Estimate(const Text& t, float maxWidth) {
  float charWidth = t.fontSize * 0.5f, lineHeight = t.fontSize * t.lineSpacing;
  float widest = 0;
  int lines = 0;
  size_t start = 0;
  while (true) {
    size_t end = t.text.find('\n', start);
    std::string_view line(t.text.data() + start, (end == std::string::npos ? t.text.size() : end) - start);
    int chars = 0;
    // Counts UTF-8 characters, not bytes, by skipping continuation bytes.
    for (unsigned char c : line)
      if ((c & 0xC0) != 0x80) ++chars;
    float width = chars * charWidth;
    // A limit of one character's width or less does not wrap, which keeps perLine at least 1. At
    // font size 40 a character is 20 wide, so 12 of them within 100 take (12 + 4) / 5 = 3 lines.
    if (width > maxWidth && maxWidth > charWidth) {
      int perLine = static_cast<int>(maxWidth / charWidth);
      lines += (chars + perLine - 1) / perLine;
      widest = std::max(widest, perLine * charWidth);
    } else {
      lines += 1;
      widest = std::max(widest, width);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Empty text still passes through the loop once, so its height is zeroed here.
  return {widest, t.text.empty() ? 0 : lines * lineHeight};
}

}  // namespace

void Text::SetMeasurer(Measurer measurer) {
  MeasurerSlot() = std::move(measurer);
}
const Text::Measurer& Text::GetMeasurer() {
  return MeasurerSlot();
}

Vec2 Text::Measure(float maxWidth) const {
  auto& m = MeasurerSlot();
  return m ? m(*this, maxWidth) : Estimate(*this, maxWidth);
}

float Text::preferredWidth() const {
  return Measure(std::numeric_limits<float>::infinity()).x;
}

float Text::preferredHeight() const {
  return Measure(wrap ? transform().size().x : std::numeric_limits<float>::infinity()).y;
}

}  // namespace engine
