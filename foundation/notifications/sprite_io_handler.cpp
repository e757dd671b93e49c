/*
 * Cuts a sprite's rectangle out of its texture, undoes the alpha premultiplication and writes the
 * result as a PNG through libpng. Failures come back as an empty string, not an exception from the
 * encoder. The target folder is one process-wide value, so it has to be set before the first save
 * that should land there.
 */
#include "foundation/notifications/sprite_io_handler.h"

#include <png.h>

#include <cmath>
#include <system_error>
#include <vector>

#include "platform/engine/log.h"

namespace foundation {
namespace {

std::filesystem::path& DataPath() {
  static std::filesystem::path path;
  return path;
}

// The sprite's rectangle as straight-alpha RGBA rows, or empty when it holds no pixels.
std::vector<uint8_t> CopyRect(const engine::Sprite& sprite, int& width, int& height) {
  // The casts drop fractions, so a width of 0.5 becomes 0 and the sprite counts as empty.
  width = static_cast<int>(sprite.rect.width);
  height = static_cast<int>(sprite.rect.height);
  const engine::Texture* texture = sprite.texture.get();
  if (!texture || width <= 0 || height <= 0) return {};
  const int x0 = static_cast<int>(sprite.rect.x), y0 = static_cast<int>(sprite.rect.y);
  // A rectangle reaching outside the texture is refused, not clipped; the pixel indexing below
  // relies on this.
  if (x0 < 0 || y0 < 0 || x0 + width > texture->width || y0 + height > texture->height) return {};
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A pixel is packed with alpha in the top byte, then red, green and blue.
      const uint32_t p = texture->pixels[static_cast<size_t>(y0 + y) * texture->width + (x0 + x)];
      const uint32_t a = p >> 24;
      // Divides the colour by its alpha, rounding to nearest: c = 64 at a = 128 gives (16320 + 64)
      // / 128 = 128. Zero alpha gives 0 instead of dividing by zero, and a colour larger than its
      // alpha is capped at 255.
      auto straight = [a](uint32_t c) {
        return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0);
      };
      uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      out[0] = straight((p >> 16) & 0xff);
      out[1] = straight((p >> 8) & 0xff);
      out[2] = straight(p & 0xff);
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return rgba;
}

}  // namespace

void SpriteIOHandler::SetPersistentDataPath(std::filesystem::path path) {
  DataPath() = std::move(path);
}

std::filesystem::path SpriteIOHandler::PersistentDataPath() {
  if (DataPath().empty()) return std::filesystem::temp_directory_path() / "kashi";
  return DataPath();
}

std::string SpriteIOHandler::SaveSprite(const std::shared_ptr<engine::Sprite>& sprite,
                                        const std::string& fileName) {
  if (!sprite) {
    engine::Debug::LogError("Sprite is not assigned!");
    return "";
  }
  // Every texture here keeps its pixels in memory, so every sprite is readable.
  const std::string readable = "Sprite " + sprite->key + " is " + (sprite->texture ? "True" : "False");
  engine::Debug::Log(readable);
  engine::Debug::Log(readable);
  int width = 0, height = 0;
  std::vector<uint8_t> rgba = CopyRect(*sprite, width, height);
  const std::filesystem::path path = PersistentDataPath() / fileName;
  bool written = false;
  if (!rgba.empty()) {
    std::error_code ec;
    // The error is not checked here, because a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(path.parent_path(), ec);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed, as CopyRect lays them out.
    written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
  }
  // Reached both when there were no pixels to copy and when libpng could not write the file.
  if (!written) {
    engine::Debug::LogError("Failed to encode texture to PNG.");
    return "";
  }
  engine::Debug::Log("Sprite saved to " + path.string());
  return path.string();
}

void SpriteIOHandler::DeleteSprite(const std::string& path) {
  // The error-code overloads report through ec instead of throwing; a path that cannot be examined
  // is treated as not existing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    engine::Debug::LogError("Sprite is not exists!");
    return;
  }
  engine::Debug::Log("Notif >> sprite has been deleted");
  std::filesystem::remove(path, ec);
}

}  // namespace foundation
