#include "platform/render/text_layout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include "platform/render/font_library.h"

namespace platform {
namespace {

bool IsBreakSpace(uint32_t c) {
  return c == ' ' || c == '\t';
}

bool IsStrongRtl(FriBidiCharType t) {
  return t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL;
}

bool IsNeutralScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// A stretch of one paragraph shaped in one direction and script. Glyphs are in visual order within the
// run, as HarfBuzz returns them.
struct Run {
  uint32_t start = 0, end = 0;  // code point range in the paragraph
  int level = 0;                // bidi embedding level; odd = right to left
  std::vector<LayoutGlyph> glyphs;
};

struct Paragraph {
  std::vector<uint32_t> text;
  uint32_t offset = 0;  // of text[0] in the whole string
  bool rtl = false;
  bool asGiven = false;
  std::vector<Run> runs;
  std::vector<float> advance;  // per code point; a cluster's width is charged to its first code point
};

// Splits [0, n) into runs of one level and one script. Neutral characters (spaces, punctuation, ZWNJ)
// join the run before them, or the one after at the start. In the as-given layout they never join an
// Arabic run, so that nothing but Arabic letters is shaped right to left (which would mirror brackets).
std::vector<Run> Itemize(const std::vector<uint32_t>& text, const std::vector<FriBidiLevel>& levels,
                         bool asGiven) {
  hb_unicode_funcs_t* uni = hb_unicode_funcs_get_default();
  const uint32_t n = static_cast<uint32_t>(text.size());
  std::vector<hb_script_t> scripts(n);
  for (uint32_t i = 0; i < n; ++i) {
    hb_script_t s = hb_unicode_script(uni, text[i]);
    if (asGiven) {
      // ZWNJ and combining marks belong to the letters around them.
      if (s == HB_SCRIPT_INHERITED && i > 0 && scripts[i - 1] == HB_SCRIPT_ARABIC) s = HB_SCRIPT_ARABIC;
      scripts[i] = (s == HB_SCRIPT_ARABIC) ? HB_SCRIPT_ARABIC : HB_SCRIPT_COMMON;
    } else {
      scripts[i] = s;
    }
  }
  if (!asGiven) {
    hb_script_t last = HB_SCRIPT_COMMON;
    for (uint32_t i = 0; i < n; ++i)
      if (IsNeutralScript(scripts[i]))
        scripts[i] = last;
      else
        last = scripts[i];
    hb_script_t next = HB_SCRIPT_COMMON;
    for (uint32_t i = n; i-- > 0;)
      if (IsNeutralScript(scripts[i]))
        scripts[i] = next;
      else
        next = scripts[i];
  }
  std::vector<Run> runs;
  for (uint32_t i = 0; i < n;) {
    uint32_t j = i + 1;
    while (j < n && levels[j] == levels[i] && scripts[j] == scripts[i]) ++j;
    Run r;
    r.start = i;
    r.end = j;
    r.level = asGiven ? (scripts[i] == HB_SCRIPT_ARABIC ? 1 : 0) : levels[i];
    runs.push_back(std::move(r));
    i = j;
  }
  return runs;
}

void ShapeRun(Paragraph& p, Run& run, Font& font, float scale, bool asGiven) {
  hb_buffer_t* buf = hb_buffer_create();
  const uint32_t len = run.end - run.start;
  const bool rtl = (run.level & 1) != 0;
  std::vector<uint32_t> reversed;
  if (asGiven && rtl) {
    // The run is stored in display order; shaping needs reading order.
    reversed.assign(p.text.begin() + run.start, p.text.begin() + run.end);
    std::reverse(reversed.begin(), reversed.end());
    hb_buffer_add_codepoints(buf, reversed.data(), static_cast<int>(len), 0, static_cast<int>(len));
  } else {
    hb_buffer_add_codepoints(buf, p.text.data(), static_cast<int>(p.text.size()), run.start,
                             static_cast<int>(len));
  }
  hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buf);
  hb_buffer_set_language(buf, hb_language_from_string("fa", -1));
  // The zero-width non-joiner must stay in the buffer while joining is decided, but is never drawn.
  hb_buffer_set_flags(buf, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
  hb_shape(font.hbFont(), buf, nullptr, 0);

  unsigned count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  run.glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    uint32_t cluster = info[i].cluster;
    if (!reversed.empty()) cluster = run.start + (len - 1 - cluster);
    LayoutGlyph g;
    g.glyph = info[i].codepoint;
    g.cluster = cluster;
    g.advance = pos[i].x_advance * scale;
    g.x = pos[i].x_offset * scale;
    g.y = pos[i].y_offset * scale;
    g.rightToLeft = rtl;
    p.advance[cluster] += g.advance;
    run.glyphs.push_back(g);
  }
  hb_buffer_destroy(buf);
}

Paragraph BuildParagraph(std::vector<uint32_t> text, uint32_t offset, const TextStyle& style) {
  Paragraph p;
  p.text = std::move(text);
  p.offset = offset;
  p.asGiven = style.asGiven;
  const auto n = static_cast<FriBidiStrIndex>(p.text.size());
  std::vector<FriBidiLevel> levels(p.text.size(), 0);
  if (!style.asGiven && n > 0) {
    std::vector<FriBidiCharType> types(p.text.size());
    std::vector<FriBidiBracketType> brackets(p.text.size());
    fribidi_get_bidi_types(p.text.data(), n, types.data());
    fribidi_get_bracket_types(p.text.data(), n, types.data(), brackets.data());
    // The game's texts are Persian: a paragraph reads right to left as soon as it holds any right-to-left
    // letter, even when it starts with a Latin word or a number.
    p.rtl = std::any_of(types.begin(), types.end(), IsStrongRtl);
    FriBidiParType base = p.rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()))
      std::fill(levels.begin(), levels.end(), p.rtl ? 1 : 0);
  }
  p.runs = Itemize(p.text, levels, style.asGiven);
  p.advance.assign(p.text.size(), 0);
  const float scale = style.fontSize / static_cast<float>(style.font->unitsPerEm());
  for (Run& r : p.runs) ShapeRun(p, r, *style.font, scale, style.asGiven);
  return p;
}

// Builds one line from the code points [start, end) of a paragraph: the pieces of the runs it covers,
// reordered by rule L2 of the bidirectional algorithm (each run is already in visual order inside).
LayoutLine BuildLine(const Paragraph& p, uint32_t start, uint32_t end) {
  struct Piece {
    int level;
    std::vector<LayoutGlyph> glyphs;
  };
  std::vector<Piece> pieces;
  for (const Run& r : p.runs) {
    if (r.end <= start || r.start >= end) continue;
    Piece piece{r.level, {}};
    for (const LayoutGlyph& g : r.glyphs)
      if (g.cluster >= start && g.cluster < end) piece.glyphs.push_back(g);
    pieces.push_back(std::move(piece));
  }
  int maxLevel = 0, minOdd = 255;
  for (const Piece& pc : pieces) {
    maxLevel = std::max(maxLevel, pc.level);
    if (pc.level & 1) minOdd = std::min(minOdd, pc.level);
  }
  // Text given in display order keeps its order; only its Arabic runs were shaped right to left.
  if (p.asGiven) maxLevel = 0;
  for (int level = maxLevel; level >= minOdd && level > 0; --level)
    for (size_t i = 0; i < pieces.size();) {
      if (pieces[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < pieces.size() && pieces[j].level >= level) ++j;
      std::reverse(pieces.begin() + static_cast<long>(i), pieces.begin() + static_cast<long>(j));
      i = j;
    }
  LayoutLine line;
  line.rightToLeft = p.rtl;
  float pen = 0;
  for (Piece& pc : pieces)
    for (LayoutGlyph g : pc.glyphs) {
      g.x += pen;
      g.cluster += p.offset;
      pen += g.advance;
      line.glyphs.push_back(g);
    }
  line.width = pen;
  return line;
}

void BreakParagraph(const Paragraph& p, float maxWidth, std::vector<LayoutLine>& out) {
  const uint32_t n = static_cast<uint32_t>(p.text.size());
  uint32_t lineStart = 0, visibleEnd = 0;
  float lineWidth = 0, pendingSpace = 0;
  bool hasWord = false;
  for (uint32_t i = 0; i < n;) {
    uint32_t j = i;
    float wordWidth = 0, spaceWidth = 0;
    while (j < n && !IsBreakSpace(p.text[j])) wordWidth += p.advance[j++];
    uint32_t k = j;
    while (k < n && IsBreakSpace(p.text[k])) spaceWidth += p.advance[k++];
    if (maxWidth > 0 && hasWord && j > i && lineWidth + pendingSpace + wordWidth > maxWidth + 1e-3f) {
      out.push_back(BuildLine(p, lineStart, visibleEnd));
      lineStart = i;
      lineWidth = 0;
      pendingSpace = 0;
    }
    lineWidth += pendingSpace + wordWidth;
    pendingSpace = spaceWidth;
    if (j > i) {
      hasWord = true;
      visibleEnd = j;
    }
    i = k;
  }
  out.push_back(BuildLine(p, lineStart, hasWord ? visibleEnd : lineStart));
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (!ok || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

float TextLayout::Width() const {
  float w = 0;
  for (const auto& l : lines) w = std::max(w, l.width);
  return w;
}

TextLayout LayoutText(std::string_view utf8, const TextStyle& style, float maxWidth) {
  TextLayout layout;
  layout.fontSize = style.fontSize;
  if (!style.font) return layout;
  const Font& font = *style.font;
  layout.ascender = font.ascender() * style.fontSize;
  layout.descender = font.descender() * style.fontSize;
  layout.lineHeight =
      (font.ascender() - font.descender() + font.lineGap()) * style.fontSize * style.lineSpacing;
  std::vector<uint32_t> text = DecodeUtf8(utf8);
  uint32_t start = 0;
  for (uint32_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    uint32_t end = i;
    if (end > start && text[end - 1] == '\r') --end;
    Paragraph p =
        BuildParagraph(std::vector<uint32_t>(text.begin() + start, text.begin() + end), start, style);
    BreakParagraph(p, maxWidth, layout.lines);
    start = i + 1;
  }
  return layout;
}

}  // namespace platform
