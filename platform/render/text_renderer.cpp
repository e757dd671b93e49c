/*
 * Turns text requests into laid-out lines and coverage bitmaps, with a cache for each stage. Find
 * maps a request to an entry holding its layout, and Rasterize hangs bitmaps on that entry, which
 * Draw composes from the glyphs RenderGlyph caches. Entries are stamped with a frame counter that
 * only EndFrame advances, so ageing depends on calling it once per frame. A layout reference
 * points into the cache and dies when EndFrame drops its entry. Nothing here locks, so calls on
 * one renderer must not overlap.
 */
#include "platform/render/text_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/ui/text.h"
#include "platform/render/font_library.h"

namespace platform {
namespace {

int32_t Fixed(float v) {
  return static_cast<int32_t>(std::lround(v * 64));
}

}  // namespace

size_t TextRenderer::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(k.text);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>()(k.font));
  for (int32_t v : {k.fontSize, k.lineSpacing, k.minSize, k.maxSize, k.boxW, k.boxH})
    mix(static_cast<size_t>(v));
  mix(static_cast<size_t>(k.asGiven) | (static_cast<size_t>(k.wrap) << 1) |
      (static_cast<size_t>(k.bestFit) << 2));
  return h;
}

// The library is held by reference and must outlive the renderer; its Font pointers stay in the
// entries and in the glyph keys.
TextRenderer::TextRenderer(FontLibrary& fonts) : _fonts(fonts) {}
TextRenderer::~TextRenderer() = default;

TextRenderer& TextRenderer::Shared() {
  static TextRenderer renderer(FontLibrary::Shared());
  return renderer;
}

// The request only views its strings, so it must not outlive the text they come from.
TextRequest RequestFor(const engine::Text& t, engine::Vec2 box) {
  TextRequest req;
  req.text = t.text;
  req.font = t.font;
  req.fontSize = static_cast<float>(t.fontSize);
  req.lineSpacing = t.lineSpacing;
  req.asGiven = t.direction == engine::TextDirection::AsGiven;
  req.wrap = t.wrap;
  req.bestFit = t.bestFit;
  req.minSize = t.minSize;
  req.maxSize = t.maxSize;
  req.box = box;
  // Alignment counts row by row, three columns each: 5 gives column 2 (Right), and LocateCaret
  // takes row 1 (Middle) from 5 / 3.
  req.align = static_cast<HorizontalAlign>(static_cast<int>(t.alignment) % 3);
  return req;
}

TextRenderer::Entry& TextRenderer::Find(const TextRequest& r) {
  // Box sizes only matter when they can change the result, so resizing an unwrapped label keeps its entry.
  Key key{std::string(r.text),
          std::string(r.font),
          r.bestFit ? 0 : Fixed(r.fontSize),
          Fixed(r.lineSpacing),
          r.bestFit ? r.minSize : 0,
          r.bestFit ? r.maxSize : 0,
          (r.wrap || r.bestFit) ? Fixed(r.box.x) : 0,
          r.bestFit ? Fixed(r.box.y) : 0,
          r.asGiven,
          r.wrap,
          r.bestFit};
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    Entry e;
    e.font = _fonts.Get(r.font);
    TextStyle style{e.font, r.fontSize, r.lineSpacing, r.asGiven};
    // LayoutText reads a width of 0 as "do not wrap", so a wrapped box without width gets a tiny
    // positive one and still breaks between words.
    const float wrapWidth = r.wrap ? std::max(r.box.x, 1e-3f) : 0;
    if (r.bestFit && e.font) {
      auto fits = [&](int size, TextLayout& out) {
        style.fontSize = static_cast<float>(size);
        out = LayoutText(r.text, style, wrapWidth);
        // Width is tested even when wrapping, because a single word wider than the box is never
        // split.
        return out.Width() <= r.box.x + 1e-3f && out.Height() <= r.box.y + 1e-3f;
      };
      int lo = std::min(r.minSize, r.maxSize), hi = std::max(r.minSize, r.maxSize);
      TextLayout candidate;
      // The layout is written before the test, so a failure here still leaves the smallest size in
      // the entry.
      if (!fits(lo, e.layout)) {
        // Nothing fits: the smallest size allowed, overflowing.
      } else {
        // Binary search in which e.layout always holds size lo, the largest known to fit. From 10
        // to 40 it tries 25; if that fits, 33 is next. Rounding mid up matters: with lo 20 and hi
        // 21, rounding down would try 20 forever.
        while (lo < hi) {
          int mid = (lo + hi + 1) / 2;
          if (fits(mid, candidate)) {
            lo = mid;
            e.layout = std::move(candidate);
          } else {
            hi = mid - 1;
          }
        }
      }
    } else {
      e.layout = LayoutText(r.text, style, wrapWidth);
    }
    it = _entries.emplace(std::move(key), std::move(e)).first;
  }
  it->second.lastUsed = _frame;
  return it->second;
}

const TextLayout& TextRenderer::Layout(const TextRequest& request) {
  return Find(request).layout;
}

std::shared_ptr<const LabelBitmap> TextRenderer::Rasterize(const TextRequest& request, float scale) {
  if (request.text.empty() || scale <= 0) return nullptr;
  Entry& e = Find(request);
  if (!e.font || e.layout.lines.empty()) return nullptr;
  // Alignment is part of this key and not of the entry's, since it moves lines inside the bitmap
  // without changing the layout.
  const std::pair<int, int> key{static_cast<int>(request.align), Fixed(scale)};
  auto& slot = e.bitmaps[key];
  slot.lastUsed = _frame;
  if (slot.bitmap) return slot.bitmap;
  std::shared_ptr<LabelBitmap> bitmap = Draw(e.layout, e.font, request.align, scale);
  slot.bitmap = bitmap;
  constexpr size_t kKeptPerLabel = 3;
  // The slot just filled is never evicted, and over the limit there are other slots to choose
  // from, so oldest is valid. Callers still holding an erased bitmap keep it alive through their
  // shared_ptr.
  while (e.bitmaps.size() > kKeptPerLabel) {
    auto oldest = e.bitmaps.end();
    for (auto it = e.bitmaps.begin(); it != e.bitmaps.end(); ++it)
      if (it->first != key && (oldest == e.bitmaps.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    e.bitmaps.erase(oldest);
  }
  return bitmap;
}

const TextRenderer::Glyph& TextRenderer::RenderGlyph(void* fontKey, void* ftFace, int size26_6,
                                                     uint32_t glyph) {
  auto key = std::make_tuple(fontKey, size26_6, glyph);
  if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
  // Clearing invalidates glyph references returned earlier, so a caller must finish with one
  // before asking for the next, as Draw does.
  if (_glyphs.size() > 8192) _glyphs.clear();  // a crude bound; glyphs are cheap to render again
  // Stored before rendering, so a glyph that fails stays cached as empty and is not tried again;
  // Draw skips it.
  Glyph& out = _glyphs[key];
  auto* face = static_cast<FT_Face>(ftFace);
  // At 72 dpi a point equals a pixel, so the size is pixels per em in 1/64 steps.
  if (FT_Set_Char_Size(face, 0, size26_6, 72, 72) != 0) return out;
  // Unhinted outlines keep the ink where the linear layout put the pen.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return out;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bm = face->glyph->bitmap;
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.coverage.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Source rows are pitch bytes apart, while coverage is packed at exactly width bytes per row.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    std::copy(row, row + out.width, out.coverage.begin() + static_cast<ptrdiff_t>(y) * out.width);
  }
  return out;
}

std::shared_ptr<LabelBitmap> TextRenderer::Draw(const TextLayout& layout, Font* font, HorizontalAlign align,
                                                float scale) {
  ++_rasterisations;
  auto label = std::make_shared<LabelBitmap>();
  label->scale = scale;
  label->serial = _nextSerial++;
  label->blockSize = {layout.Width(), layout.Height()};
  // Swashes and marks reach past the line boxes; a third of an em covers Persian and Latin alike.
  const float pad = std::ceil(layout.fontSize * scale * 0.35f) + 1;
  label->pad = pad;
  label->width = static_cast<int>(std::ceil(label->blockSize.x * scale + 2 * pad));
  label->height = static_cast<int>(std::ceil(label->blockSize.y * scale + 2 * pad));
  // Rounds up to a multiple of 4: a width of 41 gives a stride of 44.
  label->stride = (label->width + 3) & ~3;
  label->alpha.assign(static_cast<size_t>(label->stride) * label->height, 0);
  const int size26_6 = std::max(1, static_cast<int>(std::lround(layout.fontSize * scale * 64)));
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const LayoutLine& line = layout.lines[i];
    float lineX = 0;
    if (align == HorizontalAlign::Center) lineX = (label->blockSize.x - line.width) / 2;
    if (align == HorizontalAlign::Right) lineX = label->blockSize.x - line.width;
    // Measured downwards from the block's top: with ascender 12 and line height 18, the second
    // baseline is at 30.
    const float baseline = layout.ascender + layout.lineHeight * static_cast<float>(i);
    for (const LayoutGlyph& g : line.glyphs) {
      const Glyph& bm = RenderGlyph(font, font->ftFace(), size26_6, g.glyph);
      if (bm.coverage.empty()) continue;
      // Each pen position is rounded from the unrounded layout, so errors do not add up along the
      // line.
      const int ox = static_cast<int>(std::lround(pad + (lineX + g.x) * scale)) + bm.left;
      // Bitmap rows run down while g.y and bm.top point up, hence both are subtracted.
      const int oy = static_cast<int>(std::lround(pad + (baseline - g.y) * scale)) - bm.top;
      for (int y = 0; y < bm.height; ++y) {
        const int dy = oy + y;
        if (dy < 0 || dy >= label->height) continue;
        uint8_t* dst = &label->alpha[static_cast<size_t>(dy) * label->stride];
        const uint8_t* src = &bm.coverage[static_cast<size_t>(y) * bm.width];
        for (int x = 0; x < bm.width; ++x) {
          const int dx = ox + x;
          // Joined letters overlap at their connections; the larger coverage avoids dark seams.
          if (dx >= 0 && dx < label->width) dst[dx] = std::max(dst[dx], src[x]);
        }
      }
    }
  }
  return label;
}

// With y up, a block 40 high in a box from 0 to 100 has its top at 100, 70 or 40 for Upper, Middle
// or Lower. A block larger than the box gives no special case; centred, it overflows both sides
// equally.
engine::Vec2 TextRenderer::BlockOrigin(engine::Vec2 block, engine::Rect box, HorizontalAlign h,
                                       VerticalAlign v) {
  float x = box.x;
  if (h == HorizontalAlign::Center) x = box.x + (box.width - block.x) / 2;
  if (h == HorizontalAlign::Right) x = box.x + box.width - block.x;
  float top = box.y + box.height;
  if (v == VerticalAlign::Middle) top = box.y + (box.height + block.y) / 2;
  if (v == VerticalAlign::Lower) top = box.y + block.y;
  return {x, top};
}

void TextRenderer::EndFrame(int keepFrames, size_t capacity) {
  ++_frame;
  if (_entries.size() <= capacity) return;
  // Capacity is a trigger and not a hard limit: entries used within keepFrames stay even above it.
  // With 120, an entry last used in frame 5 goes when the counter reaches 126.
  std::erase_if(_entries, [&](const auto& kv) { return _frame - kv.second.lastUsed > keepFrames; });
}

}  // namespace platform
