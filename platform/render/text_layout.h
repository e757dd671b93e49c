#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class Font;

struct TextStyle {
  Font* font = nullptr;
  float fontSize = 14;  // canvas units per em
  float lineSpacing = 1;
  // False: each paragraph is ordered by the bidirectional algorithm (right to left when it holds any
  // right-to-left letter). True: characters are placed left to right in the order given, for texts that
  // were reordered by hand; Arabic-script runs are still shaped with their joining forms.
  bool asGiven = false;
};

struct LayoutGlyph {
  uint32_t glyph = 0;    // glyph id in the font
  uint32_t cluster = 0;  // index of the first code point of the glyph's cluster in the whole text
  float x = 0;           // glyph origin, from the line's left edge
  float y = 0;           // glyph origin, up from the baseline
  float advance = 0;
  bool rightToLeft = false;  // shaped in a right-to-left run: the cluster's text reads from its right edge
};

struct LayoutLine {
  std::vector<LayoutGlyph> glyphs;  // left to right, as drawn
  float width = 0;                  // without the spaces where the line was broken
  bool rightToLeft = false;         // the paragraph's direction
};

// A text shaped (HarfBuzz), ordered (FriBidi) and broken into lines, in canvas units.
struct TextLayout {
  std::vector<LayoutLine> lines;
  float fontSize = 0;
  float ascender = 0;   // above the baseline
  float descender = 0;  // below the baseline, negative
  float lineHeight = 0;
  float Width() const;
  float Height() const { return lineHeight * static_cast<float>(lines.size()); }
};

// Lays out UTF-8 text. Lines break at '\n' and, when `maxWidth` > 0, between words so that no line is
// wider than `maxWidth` (a word wider than that gets a line of its own; words are never split).
TextLayout LayoutText(std::string_view utf8, const TextStyle& style, float maxWidth = 0);

// The text as code points; invalid UTF-8 bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view utf8);

}  // namespace platform
