#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/draw_list.h"

union pixman_image;
typedef union pixman_image pixman_image_t;

namespace platform {

// Software drawing with pixman: draw commands composited, over, onto an a8r8g8b8 surface.
//
// Straight (unrotated) pictures land on whole pixels. One drawn at another size than its own, or with
// a coloured tint, is resampled and tinted into a copy, and the copy kept while it is drawn so from
// frame to frame, since scaling or tinting on every frame costs several times more than copying
// (pictures are treated as immutable). A board of covered tiles draws hundreds of tinted pictures a
// frame, but only a handful of different ones. Sizes and tints that change every frame (a scale or
// colour animation) are made afresh each time and not kept.
//
// A straight picture followed by straight pictures that lie wholly inside it (a tile's shadow, plate
// and face) is laid down as one picture, pre-combined and kept the same way. Pixels that an opaque
// picture drawn later covers are not drawn at all, and opaque pixels are copied rather than blended:
// the compositor measures the opaque rectangle of each picture when it first prepares it.
//
// Drawing the same surface frame after frame, only what changed is redrawn: the parts of the surface
// under commands that moved, came, went or changed since the last frame. A frame like the last costs
// only the comparison. Pixels come out the same as a full redraw, since each command draws each pixel
// the same whatever else is drawn.
class PixmanCompositor {
 public:
  PixmanCompositor() = default;
  PixmanCompositor(const PixmanCompositor&) = delete;
  PixmanCompositor& operator=(const PixmanCompositor&) = delete;

  // Clears the surface to `background` (the bars around the canvas included), draws, and forgets
  // resampled copies that went unused.
  void Render(pixman_image_t* target, const std::vector<DrawCommand>& commands,
              engine::Color background = engine::Color::Black());
  // The next frame is drawn in full, whatever this compositor drew before: for a surface whose pixels
  // someone else changed.
  void Invalidate() { _lastTarget = nullptr; }
  // The bounds of what the last frame redrew; empty when nothing had changed.
  PixelRect redrawn() const { return _redrawn; }
  size_t resampledCopies() const;
  size_t combinedPictures() const;
  // Commands of the last frame that needed drawing but were left undrawn, since opaque pictures above
  // them hid them wholly.
  size_t hiddenCommands() const { return _hidden; }

 private:
  struct Scaled {
    std::weak_ptr<const engine::Texture> owner;
    std::vector<uint32_t> pixels;
    PixelRect opaque;  // in the copy's pixels
    int64_t lastUsed = 0;
  };
  struct ScaledKey {
    const engine::Texture* texture;
    int x, y, w, h, toW, toH;
    uint64_t tint;  // premultiplied 16-bit channels; kUntinted for none
    bool operator<(const ScaledKey& o) const;
  };
  static constexpr uint64_t kUntinted = ~uint64_t{0};

  // A picture ready to be laid on the device at its own size.
  struct Picture {
    const uint32_t* pixels = nullptr;
    int stride = 0;    // bytes
    PixelRect opaque;  // in the picture's pixels
  };
  // One thing to composite: a picture at its on-screen size (`pixels` set), or a command drawn through
  // pixman's transforms.
  struct Piece {
    const DrawCommand* command = nullptr;
    engine::Affine toDevice;  // the command's, snapped to whole pixels where it is unscaled
    bool axisAligned = false;
    Picture picture;
    PixelRect full;                               // where the whole picture lies
    engine::Color fade = engine::Color::White();  // white at the picture's alpha
    PixelRect box;                                // device pixels drawn: clipped
    PixelRect opaque;                             // device pixels left fully opaque
    size_t commands = 1;
  };
  // Where a straight, unflipped picture command lies, in whole device pixels; empty when the command is
  // not drawn from a copy at its on-screen size.
  static PixelRect StraightPicture(const DrawCommand& cmd);

  struct Region;
  Piece Plan(const DrawCommand& cmd, const PixelRect& target);
  // The group of commands [first, first + count) (count ≥ 2) as one picture.
  Piece PlanGroup(const DrawCommand* first, size_t count, const PixelRect& full, const PixelRect& target);
  void DrawPiece(pixman_image_t* target, const Piece& piece);
  // An opaque picture: its opaque rectangle copied, the rest blended; within `visible` when given.
  void DrawOpaque(pixman_image_t* target, const Piece& piece, const Region* visible);
  // The command's picture at the size of `full`, and the fade it is still to be drawn with.
  Picture PictureOf(const DrawCommand& cmd, const PixelRect& full, engine::Color* fade);
  // The command's picture at toW × toH, multiplied by its colour when `tinted`.
  Picture Prepared(const DrawCommand& cmd, int toW, int toH, bool tinted);
  // The command's texture region as it is, with the opaque rectangle of its texture measured once.
  Picture Direct(const DrawCommand& cmd);
  // A buffer that lives until the end of the frame, for pictures made for one draw only.
  std::vector<uint32_t>& Scratch(size_t pixels);
  void Forget();

  std::map<ScaledKey, Scaled> _scaled;
  size_t _scaledPixels = 0;

  struct Member {
    const engine::Texture* texture;
    PixelRect region, at;  // at: the member's picture relative to the group's
    uint64_t color;
    bool operator<(const Member& o) const;
  };
  struct Combined {
    std::vector<std::weak_ptr<const engine::Texture>> owners;
    std::vector<uint32_t> pixels;
    PixelRect opaque;
    int64_t lastUsed = 0;
  };
  std::map<std::vector<Member>, Combined> _combined;
  size_t _combinedPixels = 0;

  struct Measured {
    std::weak_ptr<const engine::Texture> owner;
    PixelRect opaque;
  };
  std::map<const engine::Texture*, Measured> _measured;

  // What a frame drew, command by command, to tell what the next one changes.
  struct Drawn {
    DrawCommand::Source source;
    std::shared_ptr<const void> picture;  // held, so a new picture never takes a dead one's address
    PixelRect region, clip;
    engine::Affine toDevice;
    engine::Color color;
    std::vector<engine::Vec2> polygon;
    PixelRect reach;  // device pixels the command may touch
    bool Same(const Drawn& o) const;
  };
  static Drawn Record(const DrawCommand& cmd, const PixelRect& target);
  // Adds to `damage` what differs between two frames' commands.
  static void Changes(const std::vector<Drawn>& before, const std::vector<Drawn>& now, Region& damage);
  std::vector<Drawn> _drawn;
  const pixman_image_t* _lastTarget = nullptr;
  PixelRect _lastArea;
  engine::Color _lastBackground;
  PixelRect _redrawn;
  // The last frame drew pictures made for that draw alone.
  bool _madeForOneDraw = false;

  std::deque<std::vector<uint32_t>> _scratch;
  size_t _scratchUsed = 0;
  size_t _hidden = 0;
  int64_t _frame = 0;
};

// A premultiplied ARGB32 surface the compositor draws into.
class SoftwareSurface {
 public:
  SoftwareSurface(int width, int height);
  // Draws into memory someone else owns (a window's surface); `stride` in bytes.
  SoftwareSurface(int width, int height, uint32_t* pixels, int stride);
  ~SoftwareSurface();
  SoftwareSurface(const SoftwareSurface&) = delete;
  SoftwareSurface& operator=(const SoftwareSurface&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  int stride() const { return _stride; }  // bytes
  uint32_t* pixels() const { return _pixels; }
  uint32_t Pixel(int x, int y) const { return _pixels[static_cast<size_t>(y) * (_stride / 4) + x]; }
  pixman_image_t* image() const { return _image; }

 private:
  int _width, _height, _stride;
  std::vector<uint32_t> _owned;
  uint32_t* _pixels;
  pixman_image_t* _image;
};

}  // namespace platform
