#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/text_layout.h"

namespace engine {
class Text;
}

namespace platform {

class FontLibrary;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Upper, Middle, Lower };

// What a text component asks to be drawn or measured.
struct TextRequest {
  std::string_view text;
  std::string_view font = "default";
  float fontSize = 14;
  float lineSpacing = 1;
  bool asGiven = false;
  bool wrap = false;     // break lines to fit box.x
  bool bestFit = false;  // the largest whole size in [minSize, maxSize] that fits the box
  int minSize = 10;
  int maxSize = 40;
  engine::Vec2 box;  // the text's rectangle, canvas units
  HorizontalAlign align = HorizontalAlign::Left;
};

// What a Text component asks for when it is laid out in a rectangle of `box` canvas units.
TextRequest RequestFor(const engine::Text& t, engine::Vec2 box);

// A label rasterised to coverage only, so one bitmap serves every colour and fade of the same text.
struct LabelBitmap {
  int width = 0, height = 0, stride = 0;  // stride in bytes, a multiple of 4 as pixman wants
  std::vector<uint8_t> alpha;
  float scale = 1;         // pixels per canvas unit
  float pad = 0;           // pixels of margin on each side for ink outside the line boxes
  engine::Vec2 blockSize;  // the laid-out text block, canvas units
  uint64_t serial = 0;     // unique per bitmap, for caches keyed by label
};

// Lays out and rasterises texts, caching both: a label drawn again with the same text, font, size and
// box costs a map lookup. Entries unused for a while are dropped at EndFrame.
class TextRenderer {
 public:
  explicit TextRenderer(FontLibrary& fonts);
  ~TextRenderer();
  static TextRenderer& Shared();

  // The layout, with the font size best fit chose in `layout.fontSize`.
  const TextLayout& Layout(const TextRequest& request);
  // The label's coverage at `scale` pixels per canvas unit; null for empty text.
  std::shared_ptr<const LabelBitmap> Rasterize(const TextRequest& request, float scale);
  // Where the block's top-left corner goes inside the box (origin bottom-left, y up), by the alignments.
  static engine::Vec2 BlockOrigin(engine::Vec2 blockSize, engine::Rect box, HorizontalAlign h,
                                  VerticalAlign v);

  // Forgets entries not used for `keepFrames` frames once the cache holds more than `capacity`.
  void EndFrame(int keepFrames = 120, size_t capacity = 512);
  size_t cachedLabels() const { return _entries.size(); }
  uint64_t rasterisations() const { return _rasterisations; }

 private:
  struct Key {
    std::string text, font;
    int32_t fontSize, lineSpacing, minSize, maxSize, boxW, boxH;
    bool asGiven, wrap, bestFit;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Font* font = nullptr;
    TextLayout layout;
    struct Drawn {
      std::shared_ptr<LabelBitmap> bitmap;
      int64_t lastUsed = 0;
    };
    // By (alignment, scale × 64). A label being scaled by an animation asks for a new scale each frame,
    // so only the few most recent are kept.
    std::map<std::pair<int, int>, Drawn> bitmaps;
    int64_t lastUsed = 0;
  };
  struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;
  };
  Entry& Find(const TextRequest& request);
  const Glyph& RenderGlyph(void* fontKey, void* ftFace, int size26_6, uint32_t glyph);
  std::shared_ptr<LabelBitmap> Draw(const TextLayout& layout, Font* font, HorizontalAlign align, float scale);

  FontLibrary& _fonts;
  std::unordered_map<Key, Entry, KeyHash> _entries;
  std::map<std::tuple<void*, int, uint32_t>, Glyph> _glyphs;
  int64_t _frame = 0;
  uint64_t _rasterisations = 0;
  uint64_t _nextSerial = 1;
};

}  // namespace platform
