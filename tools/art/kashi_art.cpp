// Draws the game's own pictures (tile plate, tile shadow, gold cover sheet, nine-slice UI pieces, the
// level screen's skins, switches, icons and backdrops, the profile avatars and frames, the main menu's
// play button plates and tab icons, hearts, the lucky-plant milestone tick, the reward cell plate) as PNG
// files, antialiased from signed distances, so nothing but this program is needed to make them.
//   kashi-art OUT_DIR
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgba Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}
Rgba Mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

class Canvas {
 public:
  Canvas(int w, int h) : _w(w), _h(h), _px(static_cast<size_t>(w) * h) {}
  int width() const { return _w; }
  int height() const { return _h; }
  // Lays `c` (straight alpha) over the pixel with the given coverage.
  void Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return;
    const float a = c.a * std::clamp(coverage, 0.f, 1.f);
    if (a <= 0) return;
    Rgba& d = _px[static_cast<size_t>(y) * _w + x];
    const float out = a + d.a * (1 - a);
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
  }
  bool Write(const std::string& path) const {
    std::vector<unsigned char> bytes(_px.size() * 4);
    for (size_t i = 0; i < _px.size(); ++i) {
      const Rgba& p = _px[i];
      for (int k = 0; k < 4; ++k)
        bytes[i * 4 + k] = static_cast<unsigned char>(std::lround(std::clamp((&p.r)[k], 0.f, 1.f) * 255));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_w);
    image.height = static_cast<png_uint_32>(_h);
    image.format = PNG_FORMAT_RGBA;
    const std::string temp = path + ".tmp";
    if (!png_image_write_to_file(&image, temp.c_str(), 0, bytes.data(), 0, nullptr)) return false;
    std::filesystem::rename(temp, path);
    return true;
  }

 private:
  int _w, _h;
  std::vector<Rgba> _px;
};

// Signed distance from (px, py) to a rounded rectangle (x, y top-left, w × h, corner radius r).
float RoundedRect(float px, float py, float x, float y, float w, float h, float r) {
  const float cx = x + w / 2, cy = y + h / 2;
  const float qx = std::abs(px - cx) - (w / 2 - r), qy = std::abs(py - cy) - (h / 2 - r);
  const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - r;
}

// Fills a rounded rect; `shade` gives the colour at each pixel (for gradients and bands).
template <class Shade>
void FillRoundedRect(Canvas& c, float x, float y, float w, float h, float r, Shade shade, float soft = 1) {
  for (int py = 0; py < c.height(); ++py)
    for (int px = 0; px < c.width(); ++px) {
      const float d = RoundedRect(px + 0.5f, py + 0.5f, x, y, w, h, r);
      const float coverage = 0.5f - d / soft;
      if (coverage > 0) c.Blend(px, py, shade(px + 0.5f, py + 0.5f), coverage);
    }
}

void StrokeRoundedRect(Canvas& c, float x, float y, float w, float h, float r, float width, Rgba color) {
  for (int py = 0; py < c.height(); ++py)
    for (int px = 0; px < c.width(); ++px) {
      const float d = RoundedRect(px + 0.5f, py + 0.5f, x, y, w, h, r);
      const float coverage = std::min(0.5f - d, 0.5f + d + width);
      if (coverage > 0) c.Blend(px, py, color, coverage);
    }
}

auto Solid(Rgba c) {
  return [c](float, float) { return c; };
}
auto Vertical(Rgba top, Rgba bottom, float y0, float y1) {
  return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f)); };
}

constexpr int kTileW = 168, kTileH = 184, kFace = 168, kRadius = 28;

// A tile as seen from slightly above: the top face and, below it, the edge that gives it depth.
void DrawPlate(Canvas& c, float ox, float oy, Rgba edge, Rgba top, Rgba bottom, Rgba rim) {
  FillRoundedRect(c, ox, oy, kTileW, kTileH, kRadius, Solid(edge));
  FillRoundedRect(c, ox, oy, kFace, kFace, kRadius, Vertical(top, bottom, oy, oy + kFace));
  StrokeRoundedRect(c, ox + 1, oy + 1, kFace - 2, kFace - 2, kRadius - 1, 3, rim);
}

bool TileBack(const std::string& dir) {
  Canvas c(kTileW, kTileH);
  DrawPlate(c, 0, 0, Hex(0xB98C55), Hex(0xFFF7E3), Hex(0xF0DCB2), Hex(0xE3C794, 0.9f));
  return c.Write(dir + "/tile_back.png");
}

bool TileShadow(const std::string& dir) {
  const int pad = 16;
  Canvas c(kTileW + 2 * pad, kTileH + 2 * pad);
  FillRoundedRect(c, pad, pad + 4, kTileW, kTileH, kRadius, Solid(Hex(0x000000, 0.4f)), 12);
  return c.Write(dir + "/tile_shadow.png");
}

// Four frames of a gold cover in a 2 × 2 sheet (left to right, top to bottom); a shine band crosses it.
bool GoldCover(const std::string& dir) {
  Canvas c(kTileW * 2, kTileH * 2);
  for (int frame = 0; frame < 4; ++frame) {
    const float ox = static_cast<float>((frame % 2) * kTileW), oy = static_cast<float>((frame / 2) * kTileH);
    DrawPlate(c, ox, oy, Hex(0xA06A12), Hex(0xFFE37C), Hex(0xE0A326), Hex(0xFFF1B8, 0.8f));
    const float band = -40.f + frame * 70.f;  // position of the shine along the diagonal
    FillRoundedRect(c, ox + 4, oy + 4, kFace - 8, kFace - 8, kRadius - 4, [&](float x, float y) {
      const float along = (x - ox) + (y - oy) - kFace * 0.5f - band;
      const float shine = std::max(0.f, 1 - std::abs(along) / 18);
      return Rgba{1, 1, 1, 0.55f * shine};
    });
  }
  return c.Write(dir + "/gold_cover.png");
}

bool WriteBorder(const std::string& path, int left, int bottom, int right, int top) {
  std::ofstream out(path);
  out << "{\"border\": [" << left << ", " << bottom << ", " << right << ", " << top << "]}\n";
  return static_cast<bool>(out);
}

bool Panel(const std::string& dir) {
  Canvas c(96, 96);
  FillRoundedRect(c, 0, 0, 96, 96, 32, Solid(Hex(0xFFF8EC)));
  StrokeRoundedRect(c, 0, 0, 96, 96, 32, 4, Hex(0xD9B98A));
  return c.Write(dir + "/ui/panel.png") && WriteBorder(dir + "/ui/panel.sprite.json", 40, 40, 40, 40);
}

bool Button(const std::string& dir) {
  Canvas c(96, 104);
  FillRoundedRect(c, 0, 0, 96, 104, 30, Solid(Hex(0x3E8E45)));
  FillRoundedRect(c, 0, 0, 96, 96, 30, Vertical(Hex(0x86DB8A), Hex(0x55B35B), 0, 96));
  return c.Write(dir + "/ui/button.png") && WriteBorder(dir + "/ui/button.sprite.json", 40, 48, 40, 40);
}

// --- the level screen's pieces ---

// Coverage of a shape given as an inside test, from 4 × 4 samples a pixel: plenty for flat icons.
template <class Inside>
void FillShape(Canvas& c, Rgba color, Inside inside) {
  for (int py = 0; py < c.height(); ++py)
    for (int px = 0; px < c.width(); ++px) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4) ? 1 : 0;
      if (hits) c.Blend(px, py, color, hits / 16.f);
    }
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.f, 1.f);
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

// The colours of one difficulty: the light and dark of its face, and its rim.
struct Skin {
  const char* name;
  Rgba light, dark, rim;
};

const Skin kSkins[] = {
    {"Normal", Hex(0x4FA8F0), Hex(0x2467B8), Hex(0xBFE3FF)},
    {"Hard", Hex(0xF0645A), Hex(0xB02A2A), Hex(0xFFC9C0)},
    {"VeryHard", Hex(0xB07AF0), Hex(0x6A33B8), Hex(0xE6CCFF)},
};

// A raised, rounded button face of the skin, `lip` pixels of darker edge under it.
void DrawFace(Canvas& c, const Skin& s, float radius, float lip) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  FillRoundedRect(c, 0, 0, w, h, radius, Solid(Mix(s.dark, Hex(0x000000), 0.25f)));
  FillRoundedRect(c, 0, 0, w, h - lip, radius, Vertical(s.light, s.dark, 0, h - lip));
  StrokeRoundedRect(c, 2, 2, w - 4, h - lip - 4, radius - 2, 3, Rgba{s.rim.r, s.rim.g, s.rim.b, 0.85f});
}

// A gear, centred, for the settings button.
void DrawGear(Canvas& c, float cx, float cy, float radius, Rgba color) {
  FillShape(c, color, [=](float x, float y) {
    const float dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
    const float tooth = std::cos(8 * std::atan2(dy, dx));
    const float edge = radius * (tooth > 0.2f ? 1.f : 0.78f);
    return r <= edge && r >= radius * 0.34f;
  });
}

bool SettingButtons(const std::string& dir) {
  for (const Skin& s : kSkins) {
    Canvas c(130, 138);
    DrawFace(c, s, 34, 8);
    DrawGear(c, 65, 63, 40, Hex(0xFFFFFF));
    if (!c.Write(dir + "/Setting-" + s.name + ".png")) return false;
  }
  return true;
}

// The tile bar's frame: a wide band of the skin's colour with a shallow groove along it. The wells
// the tiles sit in are laid on it by the level screen, one a slot, as many as the bar has.
bool TileBars(const std::string& dir) {
  for (const Skin& s : kSkins) {
    // Nearly the screen's width: the outer slots of an eight-slot bar reach 517 units from its middle.
    Canvas c(1076, 170);
    DrawFace(c, s, 44, 10);
    StrokeRoundedRect(c, 12, 16, 1052, 128, 32, 3, Rgba{0, 0, 0, 0.2f});
    if (!c.Write(dir + "/Tile-Bar-" + s.name + ".png")) return false;
  }
  return true;
}

// The powerup buttons' frames, named by colour as the skins ask for them.
bool PowerupFrames(const std::string& dir) {
  const char* names[] = {"BlueFrame", "RedFrame", "PurpleFrame"};
  for (int i = 0; i < 3; ++i) {
    const Skin& s = kSkins[i];
    Canvas c(160, 168);
    DrawFace(c, s, 40, 8);
    FillRoundedRect(c, 16, 14, 128, 124, 30, Solid(Hex(0xFFF8EC, 0.92f)));
    if (!c.Write(dir + "/" + names[i] + ".png")) return false;
  }
  return true;
}

bool Toggles(const std::string& dir) {
  const Skin on{"On", Hex(0x7BD67F), Hex(0x3E9A45), Hex(0xD8F7D5)};
  const Skin off{"Off", Hex(0xB9B2A6), Hex(0x857C70), Hex(0xEDE7DC)};
  for (const Skin* s : {&on, &off}) {
    Canvas c(120, 128);
    DrawFace(c, *s, 32, 8);
    if (!c.Write(dir + "/" + s->name + "Toggle.png")) return false;
  }
  return true;
}

// A line across an icon, with a clear gap on each side so that it reads over the picture.
bool NearSlash(float x, float y, float width) {
  return SegmentDistance(x, y, 10, 10, 62, 62) <= width;
}

bool MusicNote(float x, float y) {
  return InEllipse(x, y, 22, 52, 10, 8) || InEllipse(x, y, 50, 46, 10, 8) ||
         (x >= 27 && x <= 32 && y >= 16 && y <= 52) || (x >= 55 && x <= 60 && y >= 10 && y <= 46) ||
         SegmentDistance(x, y, 29.5f, 18, 57.5f, 12) <= 5;
}

bool Speaker(float x, float y) {
  const bool body = x >= 8 && x <= 22 && y >= 26 && y <= 46;
  const bool cone = x >= 20 && x <= 38 && std::abs(y - 36) <= 10 + (x - 20) * 0.85f;
  const float r = std::hypot(x - 38, y - 36), a = std::abs(std::atan2(y - 36, x - 38));
  const bool waves = a <= 0.8f && ((r >= 10 && r <= 15) || (r >= 20 && r <= 25));
  return body || cone || waves;
}

bool Icons(const std::string& dir) {
  const Rgba white = Hex(0xFFFFFF);
  struct Icon {
    const char* name;
    bool (*shape)(float, float);
    bool muted;
  };
  const Icon icons[] = {{"MusicIcon", MusicNote, false},
                        {"MusicMute", MusicNote, true},
                        {"Sound", Speaker, false},
                        {"SoundMute", Speaker, true}};
  for (const Icon& icon : icons) {
    Canvas c(72, 72);
    FillShape(c, white, [&](float x, float y) {
      if (!icon.muted) return icon.shape(x, y);
      return NearSlash(x, y, 3.5f) || (icon.shape(x, y) && !NearSlash(x, y, 8));
    });
    if (!c.Write(dir + "/" + icon.name + ".png")) return false;
  }
  return true;
}

// Backdrops behind the board: a soft vertical gradient under a faint lattice of diamonds, darker at
// the edges so that the board stands out. Drawn at half the screen's size; the screen stretches them.
bool Backdrop(const std::string& path, Rgba top, Rgba bottom, Rgba line) {
  const int w = 540, h = 960;
  Canvas c(w, h);
  FillRoundedRect(c, -2, -2, w + 4, h + 4, 0, Vertical(top, bottom, 0, h));
  const float cell = 54;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      const float x = px + 0.5f, y = py + 0.5f;
      const float u = std::fmod(x + y, cell), v = std::fmod(x - y + 4 * cell * 10, cell);
      const float d = std::min(std::min(u, cell - u), std::min(v, cell - v));
      c.Blend(px, py, line, std::clamp(1.5f - d, 0.f, 1.f));
      const float ex = (x - w / 2.f) / (w / 2.f), ey = (y - h / 2.f) / (h / 2.f);
      const float vignette = std::clamp((ex * ex + ey * ey - 0.45f) * 0.45f, 0.f, 0.4f);
      c.Blend(px, py, Hex(0x000000), vignette);
    }
  return c.Write(path);
}

bool Backdrops(const std::string& dir) {
  std::filesystem::create_directories(dir + "/backgrounds");
  return Backdrop(dir + "/backgrounds/level_base.png", Hex(0x3D8C8A), Hex(0x1D4B5E), Hex(0xFFFFFF, 0.07f)) &&
         Backdrop(dir + "/backgrounds/level_yalda.png", Hex(0x9E2F45), Hex(0x3A1640), Hex(0xFFD27A, 0.08f)) &&
         Backdrop(dir + "/backgrounds/level_default.png", Hex(0x4B6A8C), Hex(0x26354E), Hex(0xFFFFFF, 0.06f));
}

// A recessed bar for tiles to sit in (the cache bar): a dark translucent well under a light rim.
bool Well(const std::string& dir) {
  Canvas c(96, 96);
  // The rim is a ring, not a plate under the well, so the backdrop shows through the well darkened.
  StrokeRoundedRect(c, 0, 0, 96, 96, 34, 7, Hex(0xFFF8EC, 0.85f));
  FillRoundedRect(c, 7, 7, 82, 82, 28, Vertical(Hex(0x0B2A3A, 0.55f), Hex(0x0B2A3A, 0.4f), 7, 89));
  StrokeRoundedRect(c, 7, 7, 82, 82, 28, 2, Hex(0x000000, 0.25f));
  return c.Write(dir + "/ui/well.png") && WriteBorder(dir + "/ui/well.sprite.json", 40, 40, 40, 40);
}

// --- the profile pictures: avatars and their frames ---

enum class HairStyle { Short, Long, Bun, Scarf };

// One face: the colours of its ground, skin, hair (or scarf) and clothes, and what sets it apart.
struct Persona {
  const char* key;
  unsigned ground, skin, hair, shirt;
  HairStyle style;
  bool child, beard, glasses;
};

// Avatars of the profile editor (Avatar-NN) and more faces for the bots (BotAvatar-NN): boys and girls,
// young men and women, grown men and women.
const Persona kPersonas[] = {
    {"Avatar-01", 0x7FC8F8, 0xF2C9A0, 0x4A2C1A, 0x2F80ED, HairStyle::Short, true, false, false},
    {"Avatar-02", 0xF8B4D9, 0xF5D0B0, 0x6B3A1E, 0xE05297, HairStyle::Long, true, false, false},
    {"Avatar-03", 0x9BE0B4, 0xE0B088, 0x1F1A17, 0x27AE60, HairStyle::Short, false, false, true},
    {"Avatar-04", 0xFFD88A, 0xF2C9A0, 0x2B1B12, 0xF2994A, HairStyle::Long, false, false, false},
    {"Avatar-05", 0xB8C4F0, 0xD9A67E, 0x3B3B3B, 0x34495E, HairStyle::Short, false, true, false},
    {"Avatar-06", 0xD7B8F0, 0xF0C8A8, 0x7D3C98, 0x8E44AD, HairStyle::Scarf, false, false, false},
    {"Avatar-07", 0xFFC09F, 0xC98F65, 0x111111, 0xEB5757, HairStyle::Short, true, false, true},
    {"Avatar-08", 0xA8E6CF, 0xE8BC94, 0xA0522D, 0x16A085, HairStyle::Bun, true, false, false},
    {"BotAvatar-01", 0xC6E2FF, 0xE8BC94, 0x8B5A2B, 0xF2C94C, HairStyle::Short, true, false, false},
    {"BotAvatar-02", 0xFFE0E9, 0xD9A67E, 0x1F1A17, 0x9B51E0, HairStyle::Bun, true, false, false},
    {"BotAvatar-03", 0xFCE38A, 0xF5D0B0, 0x5C3317, 0x2D9CDB, HairStyle::Short, false, true, false},
    {"BotAvatar-04", 0xB5EAD7, 0xC98F65, 0x1F1A17, 0xEB5757, HairStyle::Bun, false, false, true},
    {"BotAvatar-05", 0xF6D6AD, 0xF0C8A8, 0xB0B0B0, 0x6D4C41, HairStyle::Short, false, true, true},
    {"BotAvatar-06", 0xC7CEEA, 0xD9A67E, 0x2E7D5B, 0x1F4E79, HairStyle::Scarf, false, false, true},
};

bool Avatar(const std::string& dir, const Persona& p) {
  const int size = 160;
  Canvas c(size, size);
  const float cx = 80, headY = p.child ? 76.f : 70.f, headR = p.child ? 36.f : 32.f;
  const Rgba skin = Hex(p.skin), hair = Hex(p.hair);
  auto disc = [](float x, float y) { return InEllipse(x, y, 80, 80, 78, 78); };
  FillRoundedRect(c, 2, 2, 156, 156, 78,
                  Vertical(Mix(Hex(p.ground), Hex(0xFFFFFF), 0.35f), Hex(p.ground), 0, 160));
  if (p.style == HairStyle::Long)
    FillShape(c, hair, [&](float x, float y) {
      return disc(x, y) && InEllipse(x, y, cx, headY + 16, headR + 9, headR + 24) && y > headY - 12;
    });
  FillShape(c, Hex(p.shirt),
            [&](float x, float y) { return disc(x, y) && InEllipse(x, y, cx, 162, 56, 44); });
  FillShape(c, Mix(skin, Hex(0x000000), 0.12f),
            [&](float x, float y) { return std::abs(x - cx) <= 10 && y >= headY + headR - 6 && y <= 126; });
  if (p.style == HairStyle::Scarf)
    FillShape(c, hair, [&](float x, float y) {
      return disc(x, y) && (InEllipse(x, y, cx, headY + 2, headR + 10, headR + 12) ||
                            (y > headY && InEllipse(x, y, cx, headY + headR + 14, headR + 18, 26)));
    });
  FillShape(c, skin, [&](float x, float y) { return InEllipse(x, y, cx, headY + 2, headR - 2, headR + 2); });
  // Hair over the forehead, with a fringe that dips towards the sides.
  if (p.style != HairStyle::Scarf)
    FillShape(c, hair, [&](float x, float y) {
      const bool cap =
          InEllipse(x, y, cx, headY - 4, headR + 2, headR + 1) && y < headY - 14 + 0.35f * std::abs(x - cx);
      const bool bun = p.style == HairStyle::Bun && InEllipse(x, y, cx, headY - headR - 8, 15, 13);
      return cap || bun;
    });
  if (p.beard)
    FillShape(c, hair, [&](float x, float y) {
      return InEllipse(x, y, cx, headY + 2, headR - 2, headR + 2) && y > headY + 10 &&
             !InEllipse(x, y, cx, headY + 17, 9, 4);
    });
  const Rgba ink = Hex(0x2B1B12);
  FillShape(c, ink, [&](float x, float y) {
    return InEllipse(x, y, cx - 12, headY + 2, 3.5f, 4.5f) || InEllipse(x, y, cx + 12, headY + 2, 3.5f, 4.5f);
  });
  const float mouthY = headY + 9;
  FillShape(c, p.beard ? Hex(0xFFFFFF) : Hex(0xB03A2E), [&](float x, float y) {
    return std::abs(std::hypot(x - cx, y - mouthY) - 11) <= 1.8f && y > mouthY + 6;
  });
  if (p.child)
    FillShape(c, Hex(0xFF7F7F, 0.35f), [&](float x, float y) {
      return InEllipse(x, y, cx - 20, headY + 12, 6, 4) || InEllipse(x, y, cx + 20, headY + 12, 6, 4);
    });
  if (p.glasses)
    FillShape(c, Hex(0x222222), [&](float x, float y) {
      const float left = std::hypot(x - (cx - 12), y - (headY + 2)),
                  right = std::hypot(x - (cx + 12), y - (headY + 2));
      return std::abs(left - 8.5f) <= 1.5f || std::abs(right - 8.5f) <= 1.5f ||
             SegmentDistance(x, y, cx - 4, headY + 1, cx + 4, headY + 1) <= 1.3f;
    });
  return c.Write(dir + "/" + p.key + ".png");
}

// Rings laid over an avatar: a clear middle, a rim of the frame's colour and, on the richer ones, gems.
bool AvatarFrames(const std::string& dir) {
  struct FrameStyle {
    const char* key;
    unsigned light, dark, gem;
    int gems;
  };
  const FrameStyle frames[] = {{"Frame-01", 0xC89B6D, 0x7A5230, 0, 0},
                               {"Frame-02", 0xE8EEF2, 0x8A99A6, 0, 0},
                               {"Frame-03", 0xFFE37C, 0xC08A1E, 0xE74C3C, 8},
                               {"Frame-04", 0xD6A8FF, 0x6A33B8, 0x7FE7FF, 12},
                               // The simulated players' frames in races.
                               {"BotFrame-01", 0x9AD0F5, 0x2F6FA8, 0, 0},
                               {"BotFrame-02", 0xA8E6A1, 0x2E8B57, 0, 0},
                               {"BotFrame-03", 0xFFB3B3, 0xB03A3A, 0, 0},
                               {"BotFrame-04", 0xFFD59E, 0xC46A1B, 0xFFFFFF, 6},
                               {"BotFrame-05", 0xC9C9C9, 0x5E5E5E, 0, 0},
                               {"BotFrame-06", 0xB5F0EA, 0x1E8C82, 0xFFE37C, 6},
                               {"BotFrame-07", 0xF7C1E3, 0xA63A82, 0, 0},
                               {"BotFrame-08", 0xE3D1A1, 0x8A6D2E, 0x4FC3F7, 10}};
  for (const FrameStyle& f : frames) {
    Canvas c(160, 160);
    for (int py = 0; py < 160; ++py)
      for (int px = 0; px < 160; ++px) {
        const float r = std::hypot(px + 0.5f - 80, py + 0.5f - 80);
        const float coverage = std::min(r - 67.5f, 79.5f - r);
        if (coverage > 0)
          c.Blend(px, py, Mix(Hex(f.dark), Hex(f.light), std::clamp(1 - std::abs(r - 73.5f) / 6, 0.f, 1.f)),
                  coverage);
      }
    StrokeRoundedRect(c, 12, 12, 136, 136, 68, 1.5f, Hex(f.dark));
    for (int i = 0; i < f.gems; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / f.gems;
      const float gx = 80 + 73.5f * std::cos(a), gy = 80 + 73.5f * std::sin(a);
      FillShape(c, Hex(f.gem), [&](float x, float y) { return std::abs(x - gx) + std::abs(y - gy) <= 5; });
    }
    if (!c.Write(dir + "/" + f.key + ".png")) return false;
  }
  return true;
}

bool Avatars(const std::string& dir) {
  for (const Persona& p : kPersonas)
    if (!Avatar(dir, p)) return false;
  return AvatarFrames(dir);
}

// --- the main menu's pieces ---

// The home play button's plates by difficulty, named as the button asks for them: green for normal
// levels (3), red for hard ones (4), purple for the very hard and extreme ones (2).
bool MenuButtons(const std::string& dir) {
  const Skin green{"3", Hex(0x7BD67F), Hex(0x3E9A45), Hex(0xD8F7D5)};
  const Skin red{"4", kSkins[1].light, kSkins[1].dark, kSkins[1].rim};
  const Skin purple{"2", kSkins[2].light, kSkins[2].dark, kSkins[2].rim};
  for (const Skin* s : {&green, &red, &purple}) {
    Canvas c(560, 190);
    DrawFace(c, *s, 64, 14);
    if (!c.Write(dir + "/UiMenuButton-" + s->name + ".png")) return false;
  }
  return true;
}

// The tab bar's icons, white on clear, 112 pixels square.
bool House(float x, float y) {
  const bool roof = y >= 14 && y <= 56 && std::abs(x - 56) <= (y - 14) * 1.05f + 2 && y <= 56;
  const bool body = x >= 26 && x <= 86 && y >= 52 && y <= 98;
  const bool door = x >= 48 && x <= 64 && y >= 70 && y <= 98;
  return (roof || body) && !door;
}

bool Podium(float x, float y) {
  return (x >= 12 && x <= 40 && y >= 56 && y <= 98) || (x >= 42 && x <= 70 && y >= 26 && y <= 98) ||
         (x >= 72 && x <= 100 && y >= 70 && y <= 98);
}

bool Sofa(float x, float y) {
  const bool back = RoundedRect(x, y, 22, 28, 68, 40, 10) <= 0;
  const bool seat = RoundedRect(x, y, 16, 62, 80, 20, 6) <= 0;
  const bool arms = RoundedRect(x, y, 8, 46, 18, 40, 8) <= 0 || RoundedRect(x, y, 86, 46, 18, 40, 8) <= 0;
  const bool legs = (x >= 20 && x <= 28 && y >= 84 && y <= 96) || (x >= 84 && x <= 92 && y >= 84 && y <= 96);
  return back || seat || arms || legs;
}

bool Bag(float x, float y) {
  const bool body = RoundedRect(x, y, 18, 38, 76, 62, 10) <= 0;
  const float r = std::hypot(x - 56, y - 38);
  const bool handle = y <= 40 && r >= 16 && r <= 24;
  return body || handle;
}

bool TabIcons(const std::string& dir) {
  const Rgba white = Hex(0xFFFFFF);
  struct Icon {
    const char* name;
    bool (*shape)(float, float);
  };
  const Icon icons[] = {{"Home", House}, {"Leaderboard", Podium}, {"Decoration", Sofa}, {"Shop", Bag}};
  for (const Icon& icon : icons) {
    Canvas c(112, 112);
    FillShape(c, white, icon.shape);
    if (!c.Write(dir + "/MenuTab-" + icon.name + ".png")) return false;
  }
  Canvas gear(112, 112);
  DrawGear(gear, 56, 56, 46, white);
  return gear.Write(dir + "/MenuTab-Setting.png");
}

// --- hearts: the exit confirmation's broken heart, and the lose popup's heart and its two halves ---

// Inside the classic heart curve (x² + y² − 1)³ ≤ x² y³, scaled to a `size` square, point at the bottom.
bool InHeart(float x, float y, float size) {
  const float u = (x / size - 0.5f) * 2.5f, v = 1.32f - 2.45f * (y / size);
  const float a = u * u + v * v - 1;
  return a * a * a - u * u * v * v * v <= 0;
}

// The crack down the heart, from the notch to the point: its x at height y (both as parts of `size`).
float CrackX(float y) {
  static const float kCrack[][2] = {{0.50f, 0.0f},  {0.50f, 0.22f}, {0.42f, 0.38f}, {0.57f, 0.52f},
                                    {0.45f, 0.68f}, {0.53f, 0.82f}, {0.50f, 1.0f}};
  for (size_t i = 1; i < std::size(kCrack); ++i)
    if (y <= kCrack[i][1]) {
      const float t = (y - kCrack[i - 1][1]) / (kCrack[i][1] - kCrack[i - 1][1]);
      return kCrack[i - 1][0] + (kCrack[i][0] - kCrack[i - 1][0]) * t;
    }
  return 0.5f;
}

enum class HeartPart { Whole, Left, Right, Broken };

// A red heart, lighter above, with a shine on its left lobe; `part` keeps one side of the crack, or
// (Broken) both sides pulled a little apart with the crack open between them.
bool DrawHeart(const std::string& path, int size, HeartPart part) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  const float gap = part == HeartPart::Broken ? 0.035f : 0.f, shift = part == HeartPart::Broken ? 0.03f : 0.f;
  auto inside = [&](float x, float y) {
    if (part == HeartPart::Whole) return InHeart(x, y, s);
    const float crack = CrackX(y / s) * s;
    const bool left = x<crack - gap * s / 2, right = x> crack + gap * s / 2;
    if (part == HeartPart::Left) return left && InHeart(x, y, s);
    if (part == HeartPart::Right) return right && InHeart(x, y, s);
    // Broken: each side drawn from the whole heart moved outwards, so the halves lean apart.
    return (left && InHeart(x + shift * s, y, s)) || (right && InHeart(x - shift * s, y, s));
  };
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4) ? 1 : 0;
      if (!hits) continue;
      const float y = (py + 0.5f) / s;
      c.Blend(px, py, Mix(Hex(0xFF5A6E), Hex(0xB5122E), std::clamp(y * 1.1f, 0.f, 1.f)), hits / 16.f);
      if (InEllipse(px + 0.5f, py + 0.5f, 0.3f * s, 0.27f * s, 0.09f * s, 0.06f * s))
        c.Blend(px, py, Hex(0xFFFFFF, 0.45f), hits / 16.f);
    }
  return c.Write(path);
}

bool Hearts(const std::string& dir) {
  return DrawHeart(dir + "/Big_Broken_Heart.png", 260, HeartPart::Broken) &&
         DrawHeart(dir + "/ui/heart.png", 220, HeartPart::Whole) &&
         DrawHeart(dir + "/ui/heart_left.png", 220, HeartPart::Left) &&
         DrawHeart(dir + "/ui/heart_right.png", 220, HeartPart::Right);
}

// The plate behind a small reward cell: a soft cream card with a warm rim.
bool RewardBack(const std::string& dir) {
  Canvas c(180, 210);
  FillRoundedRect(c, 0, 6, 180, 204, 34, Solid(Hex(0xC9A06A)));
  FillRoundedRect(c, 0, 0, 180, 200, 34, Vertical(Hex(0xFFFBF2), Hex(0xF6E2BC), 0, 200));
  StrokeRoundedRect(c, 1, 1, 178, 198, 33, 4, Hex(0xE2C48F));
  return c.Write(dir + "/RewardBack.png") && WriteBorder(dir + "/RewardBack.sprite.json", 44, 50, 44, 44);
}

// A paid milestone: a green disc with a white tick.
bool MilestoneTick(const std::string& dir) {
  Canvas c(160, 160);
  FillShape(c, Hex(0x2E9E4F), [](float x, float y) { return InEllipse(x, y, 80, 80, 76, 76); });
  FillShape(c, Hex(0x43C465), [](float x, float y) { return InEllipse(x, y, 80, 74, 68, 66); });
  FillShape(c, Hex(0xFFFFFF), [](float x, float y) {
    return SegmentDistance(x, y, 44, 82, 70, 108) <= 11 || SegmentDistance(x, y, 70, 108, 118, 56) <= 11;
  });
  return c.Write(dir + "/MilestoneTick.png");
}

// The rate-us shortcut: a white five-pointed star on a warm orange disc.
bool InFivePointStar(float x, float y, float cx, float cy, float outer, float inner) {
  float px[10], py[10];
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 ? inner : outer;
    const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
    px[i] = cx + r * std::cos(a);
    py[i] = cy + r * std::sin(a);
  }
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++)
    if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
      inside = !inside;
  return inside;
}

bool RateUsLogo(const std::string& dir) {
  Canvas c(160, 160);
  FillShape(c, Hex(0xD9731A), [](float x, float y) { return InEllipse(x, y, 80, 80, 76, 76); });
  FillShape(c, Hex(0xF5A03A), [](float x, float y) { return InEllipse(x, y, 80, 74, 68, 66); });
  FillShape(c, Hex(0xFFFFFF), [](float x, float y) { return InFivePointStar(x, y, 80, 82, 52, 22); });
  return c.Write(dir + "/RateUsLogo.png");
}

// The cover of the first three ranks: a gold, a silver and a bronze medal on a short ribbon.
bool LeaderboardMedals(const std::string& dir) {
  struct Medal {
    const char* key;
    uint32_t rim, face, ribbon;
  };
  const Medal medals[] = {{"LeaderboardMedal-1", 0xB8860B, 0xFFD54A, 0xD64545},
                          {"LeaderboardMedal-2", 0x8A8F99, 0xE3E7EE, 0x3D7BD9},
                          {"LeaderboardMedal-3", 0x8B5A2B, 0xE0995A, 0x3FA65A}};
  for (const Medal& m : medals) {
    Canvas c(140, 160);
    FillShape(c, Hex(m.ribbon), [](float x, float y) {
      return SegmentDistance(x, y, 46, 0, 62, 64) <= 13 || SegmentDistance(x, y, 94, 0, 78, 64) <= 13;
    });
    FillShape(c, Hex(m.rim), [](float x, float y) { return InEllipse(x, y, 70, 98, 58, 58); });
    FillShape(c, Hex(m.face), [](float x, float y) { return InEllipse(x, y, 70, 98, 47, 47); });
    FillShape(c, Hex(0xFFFFFF, 0.45f), [](float x, float y) { return InEllipse(x, y, 54, 80, 16, 11); });
    if (!c.Write(dir + "/" + m.key + ".png")) return false;
  }
  return true;
}

// The rewards of a weekly rank: a wrapped box with a ribbon and a bow, gold, silver, bronze and blue.
bool TournamentGiftBoxes(const std::string& dir) {
  struct Box {
    const char* key;
    uint32_t body, lid, ribbon;
  };
  const Box boxes[] = {{"TournamentGiftBox-1", 0xE8B21E, 0xFFD54A, 0xD64545},
                       {"TournamentGiftBox-2", 0xAEB4BF, 0xE3E7EE, 0x3D7BD9},
                       {"TournamentGiftBox-3", 0xC27A3A, 0xE0995A, 0x3FA65A},
                       {"TournamentGiftBox-4", 0x4F8FD9, 0x7FB2EE, 0xF2C230}};
  for (const Box& b : boxes) {
    Canvas c(160, 160);
    FillShape(c, Hex(b.ribbon), [](float x, float y) {
      return InEllipse(x, y, 58, 34, 24, 16) || InEllipse(x, y, 102, 34, 24, 16);
    });
    FillRoundedRect(c, 22, 64, 116, 88, 10, Solid(Hex(b.body)));
    FillRoundedRect(c, 14, 46, 132, 30, 8, Solid(Hex(b.lid)));
    FillRoundedRect(c, 68, 46, 24, 106, 4, Solid(Hex(b.ribbon)));
    FillShape(c, Hex(0xFFFFFF, 0.35f), [](float x, float y) { return InEllipse(x, y, 44, 56, 18, 6); });
    if (!c.Write(dir + "/" + b.key + ".png")) return false;
  }
  return true;
}

}  // namespace

#include "story_art.inc"
#include "live_ops_art.inc"
#include "race_art.inc"
#include "referral_art.inc"

// After the live-ops pictures, whose ribbon it draws too.
#include "daily_reward_art.inc"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kashi-art OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir + "/ui");
  const bool ok = TileBack(dir) && TileShadow(dir) && GoldCover(dir) && Panel(dir) && Button(dir) &&
                  SettingButtons(dir) && TileBars(dir) && PowerupFrames(dir) && Toggles(dir) && Icons(dir) &&
                  Backdrops(dir) && Well(dir) && Avatars(dir) && MenuButtons(dir) && TabIcons(dir) &&
                  Hearts(dir) && MilestoneTick(dir) && RateUsLogo(dir) && RewardBack(dir) &&
                  LeaderboardMedals(dir) && TournamentGiftBoxes(dir) && Story(dir) && LiveOpsArt(dir) &&
                  RaceArt(dir) && DailyRewardArt(dir) && ReferralArt(dir);
  if (!ok) std::fprintf(stderr, "kashi-art: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
