#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/texture.h"

namespace platform {

// Decodes a PNG file into a texture of premultiplied ARGB32 pixels. Returns null (and logs why) when the
// file is missing or not a PNG.
std::shared_ptr<engine::Texture> ReadPng(const std::string& path);

// Writes premultiplied ARGB32 pixels (top row first, `stride` pixels per row) as an 8-bit RGBA PNG.
// Writes to a temporary file first so a reader never sees half a picture. Returns false on failure.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int stride);
inline bool WritePng(const std::string& path, const engine::Texture& texture) {
  return WritePng(path, texture.pixels.data(), texture.width, texture.height, texture.width);
}

}  // namespace platform
