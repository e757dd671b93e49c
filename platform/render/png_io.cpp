/*
 * Converts between PNG files and premultiplied ARGB32 pixels through libpng's simplified API. Both
 * directions pass through a buffer of straight RGBA bytes: reading multiplies each colour by its
 * alpha, writing divides it out again. Failures are logged and come back as null or false.
 */
#include "platform/render/png_io.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/engine/log.h"

namespace platform {
namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Adding 127 before the division rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. No
// channel can end up above its alpha.
uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
  return (static_cast<uint32_t>(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

}  // namespace

std::shared_ptr<engine::Texture> ReadPng(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    engine::Debug::LogWarning("cannot open picture " + path);
    return nullptr;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&image, file.get())) {
    engine::Debug::LogWarning("not a PNG picture: " + path + " (" + image.message + ")");
    return nullptr;
  }
  // Has to be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it. libpng then
  // converts whatever the file holds to four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    engine::Debug::LogWarning("cannot decode " + path + " (" + image.message + ")");
    png_image_free(&image);
    return nullptr;
  }
  auto texture = std::make_shared<engine::Texture>();
  texture->key = path;
  texture->width = static_cast<int>(image.width);
  texture->height = static_cast<int>(image.height);
  texture->pixels.resize(static_cast<size_t>(texture->width) * texture->height);
  for (size_t i = 0; i < texture->pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    texture->pixels[i] = Premultiply(p[0], p[1], p[2], p[3]);
  }
  return texture;
}

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int stride) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t px = pixels[static_cast<size_t>(y) * stride + x];
      uint32_t a = px >> 24;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      // Alpha 0 has no colour to recover and gives 0; the cap catches channels larger than their
      // alpha. Rounding can lose a step: 200 at alpha 128 was stored as 100 and comes back as 199.
      auto unmul = [a](uint32_t c) {
        return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0);
      };
      out[0] = unmul((px >> 16) & 0xff);
      out[1] = unmul((px >> 8) & 0xff);
      out[2] = unmul(px & 0xff);
      out[3] = static_cast<uint8_t>(a);
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // Kept beside the target so that the rename stays within one directory. If writing or renaming
  // fails, the temporary file is removed below.
  const std::string temp = path + ".tmp";
  bool ok = png_image_write_to_file(&image, temp.c_str(), 0, rgba.data(), 0, nullptr) != 0;
  if (ok) {
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    ok = !ec;
  }
  if (!ok) {
    engine::Debug::LogError("cannot write picture " + path);
    std::remove(temp.c_str());
  }
  return ok;
}

}  // namespace platform
