// Draws the game's own pictures (tile plate, tile shadow, gold cover sheet, nine-slice UI pieces) as
// PNG files, antialiased from signed distances, so nothing but this program is needed to make them.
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kashi-art OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir + "/ui");
  const bool ok = TileBack(dir) && TileShadow(dir) && GoldCover(dir) && Panel(dir) && Button(dir);
  if (!ok) std::fprintf(stderr, "kashi-art: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
