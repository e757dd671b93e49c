// Draws the splash clip: the game's logo animation, an eight-point star tile that spins in while three
// small tiles slide up beneath it, match with a flash and burst into sparkles. Writes the pictures and
// the clip's description, with the jingle that kashi-sound makes as its sound track.
//   kashi-splash ASSET_DIR     writes ASSET_DIR/textures/video/kashi_splash/NNN.png and
//                              ASSET_DIR/video/kashi_splash.json
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kFrameRate = 24;
constexpr double kLength = 2.5;  // seconds
constexpr float kPi = 3.14159265f;

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
Rgba Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}
Rgba Mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
float Clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}
float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
float OutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1;
  t = Clamp01(t);
  return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
}
float OutCubic(float t) {
  return 1 - std::pow(1 - Clamp01(t), 3.f);
}

// Signed distance to a box of half-size h with corner radius r, centred at the origin.
float BoxDistance(float x, float y, float h, float r) {
  const float qx = std::abs(x) - h + r, qy = std::abs(y) - h + r;
  return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}
void Rotate(float& x, float& y, float degrees) {
  const float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  const float rx = c * x + s * y, ry = -s * x + c * y;
  x = rx;
  y = ry;
}
// The eight-point star: two rounded squares, one turned by 45 degrees.
float StarDistance(float x, float y, float h) {
  float x2 = x, y2 = y;
  Rotate(x2, y2, 45);
  return std::min(BoxDistance(x, y, h, h * 0.12f), BoxDistance(x2, y2, h, h * 0.12f));
}

class Picture {
 public:
  Picture() : _px(static_cast<size_t>(kWidth) * kHeight) {}
  void Fill(float t) {
    // Deep indigo, lighter at the centre, the light swelling a little as the logo settles.
    const Rgba edge = Hex(0x141739), centre = Hex(0x2b3077);
    const float glow = 0.75f + 0.25f * Smooth(0.3f, 1.6f, t);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const float d = std::hypot(x - kWidth / 2.f, (y - kHeight * 0.45f) * 0.8f) / (kWidth * 0.9f);
        _px[y * kWidth + x] = Mix(centre, edge, Clamp01(d / glow));
      }
  }
  // Lays `c` over every pixel by the coverage of the shape whose signed distance (pixels, negative
  // inside) `sdf` gives at (x, y), within the box around (cx, cy) of half-size `reach`.
  template <class F>
  void Shape(float cx, float cy, float reach, Rgba c, F sdf) {
    const int x0 = std::max(0, int(cx - reach)), x1 = std::min(kWidth - 1, int(cx + reach) + 1);
    const int y0 = std::max(0, int(cy - reach)), y1 = std::min(kHeight - 1, int(cy + reach) + 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float cover = Clamp01(0.5f - sdf(x + 0.5f - cx, y + 0.5f - cy));
        if (cover <= 0) continue;
        Rgba& d = _px[y * kWidth + x];
        const float a = c.a * cover;
        d = {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a, 1};
      }
  }
  bool Write(const std::string& path) const {
    std::vector<unsigned char> bytes(_px.size() * 3);
    for (size_t i = 0; i < _px.size(); ++i) {
      bytes[i * 3] = static_cast<unsigned char>(std::lround(Clamp01(_px[i].r) * 255));
      bytes[i * 3 + 1] = static_cast<unsigned char>(std::lround(Clamp01(_px[i].g) * 255));
      bytes[i * 3 + 2] = static_cast<unsigned char>(std::lround(Clamp01(_px[i].b) * 255));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    const std::string temp = path + ".tmp";
    if (!png_image_write_to_file(&image, temp.c_str(), 0, bytes.data(), 0, nullptr)) return false;
    std::filesystem::rename(temp, path);
    return true;
  }

 private:
  std::vector<Rgba> _px;
};

void DrawStar(Picture& p, float cx, float cy, float size, float angle, float shine) {
  const Rgba gold = Mix(Hex(0xe9b949), Hex(0xfff1c1), shine), turquoise = Hex(0x1fb5a8), deep = Hex(0x0e6f78);
  auto at = [&](float inset) {
    return [=](float x, float y) {
      Rotate(x, y, angle);
      return StarDistance(x, y, size - inset);
    };
  };
  p.Shape(cx, cy, size * 1.5f, Hex(0x000000, 0.35f),
          [&](float x, float y) { return at(0)(x, y - size * 0.08f) - 6; });
  p.Shape(cx, cy, size * 1.5f, gold, at(0));
  p.Shape(cx, cy, size * 1.5f, turquoise, at(size * 0.12f));
  // The inner pattern: a smaller star and a gold centre, turning against the outer one.
  p.Shape(cx, cy, size, deep, [&](float x, float y) {
    Rotate(x, y, -angle * 0.5f + 22.5f);
    return StarDistance(x, y, size * 0.48f);
  });
  p.Shape(cx, cy, size, gold, [&](float x, float y) { return std::hypot(x, y) - size * 0.2f; });
}

void DrawTile(Picture& p, float cx, float cy, float half, Rgba face, float flash) {
  if (half <= 0.5f) return;
  p.Shape(cx, cy, half * 1.4f, Hex(0x000000, 0.3f),
          [&](float x, float y) { return BoxDistance(x, y - half * 0.12f, half, half * 0.25f); });
  p.Shape(cx, cy, half * 1.2f, Hex(0xf7f1e3),
          [&](float x, float y) { return BoxDistance(x, y, half, half * 0.25f); });
  p.Shape(cx, cy, half, face, [&](float x, float y) {
    Rotate(x, y, 45);
    return BoxDistance(x, y, half * 0.45f, half * 0.08f);
  });
  if (flash > 0)
    p.Shape(cx, cy, half * 1.2f, Hex(0xffffff, flash),
            [&](float x, float y) { return BoxDistance(x, y, half, half * 0.25f); });
}

void DrawSparkle(Picture& p, float cx, float cy, float size, Rgba c) {
  if (size <= 0.3f) return;
  p.Shape(cx, cy, size * 1.2f, c, [&](float x, float y) {
    // A four-point glint: the union of two thin diamonds.
    const float a = std::abs(x) / size + std::abs(y) / (size * 0.25f);
    const float b = std::abs(x) / (size * 0.25f) + std::abs(y) / size;
    return (std::min(a, b) - 1) * size * 0.25f;
  });
}

void DrawFrame(Picture& p, float t) {
  p.Fill(t);
  const float cx = kWidth / 2.f, starY = kHeight * 0.42f;
  const float appear = OutBack(t / 0.7f);
  const float shine = 0.5f + 0.5f * std::sin(Clamp01((t - 1.5f) / 1.0f) * kPi);
  DrawStar(p, cx, starY, 130 * appear, -120 * (1 - OutCubic(t / 0.8f)), Smooth(1.45f, 1.6f, t) * shine);

  // Three tiles rise into a row under the star, one after another, then match.
  const Rgba faces[3] = {Hex(0xe4577a), Hex(0x1fb5a8), Hex(0xe9b949)};
  const float rowY = kHeight * 0.66f, gap = 118;
  const float matchAt = 1.3f;
  for (int i = 0; i < 3; ++i) {
    const float start = 0.45f + i * 0.14f;
    const float rise = OutBack((t - start) / 0.45f);
    if (t < start) continue;
    float half = 46;
    float flash = 0;
    if (t > matchAt) {
      const float m = (t - matchAt) / 0.3f;
      flash = Clamp01(1 - std::abs(m * 2 - 0.6f));
      half *= m < 0.35f ? 1 + 0.15f * (m / 0.35f) : std::max(0.f, 1.15f * (1 - (m - 0.35f) / 0.65f));
    }
    const float y = rowY + (1 - rise) * 420;
    DrawTile(p, cx + (i - 1) * gap, y, half, faces[i], flash);
  }

  // The burst of the match: glints flying out of the row and fading.
  const float burst = (t - (matchAt + 0.18f)) / 0.9f;
  if (burst > 0 && burst < 1) {
    for (int k = 0; k < 14; ++k) {
      const float angle = k * 2 * kPi / 14 + 0.3f;
      const float dist = 30 + OutCubic(burst) * (150 + (k % 3) * 40);
      const Rgba c = Mix(Hex(0xfff1c1), faces[k % 3], 0.3f);
      DrawSparkle(p, cx + std::cos(angle) * dist * 1.3f, rowY - std::sin(angle) * dist, 20 * (1 - burst),
                  {c.r, c.g, c.b, 1 - burst * burst});
    }
  }
  // Glints that settle around the star and twinkle while it holds.
  if (t > 1.5f) {
    const float tw = t - 1.5f;
    const float spots[5][2] = {{-170, -120}, {175, -60}, {-140, 150}, {160, 170}, {10, -205}};
    for (int k = 0; k < 5; ++k) {
      const float s = std::max(0.f, std::sin((tw * 3 + k * 0.7f) * kPi * 0.6f));
      DrawSparkle(p, cx + spots[k][0], starY + spots[k][1], 16 * s * Smooth(0, 0.3f, tw),
                  Hex(0xfff1c1, 0.9f));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kashi-splash ASSET_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::filesystem::path frames = root / "textures" / "video" / "kashi_splash";
  std::filesystem::create_directories(frames);
  std::filesystem::create_directories(root / "video");
  const int count = static_cast<int>(std::lround(kLength * kFrameRate));
  std::string list;
  Picture picture;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d", i);
    DrawFrame(picture, static_cast<float>(i) / kFrameRate);
    if (!picture.Write((frames / (std::string(name) + ".png")).string())) {
      std::fprintf(stderr, "kashi-splash: cannot write frame %s\n", name);
      return 1;
    }
    list += std::string(i ? ", " : "") + "\"video/kashi_splash/" + name + "\"";
  }
  const std::filesystem::path manifest = root / "video" / "kashi_splash.json";
  {
    std::ofstream out(manifest.string() + ".tmp");
    out << "{\"frameRate\": " << kFrameRate << ", \"audio\": \"video/kashi_splash\", \"frames\": [" << list
        << "]}\n";
    if (!out) return 1;
  }
  std::filesystem::rename(manifest.string() + ".tmp", manifest);
  return 0;
}
