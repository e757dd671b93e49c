/*
 * Draws a list of commands through an SDL renderer as textured or plain triangles. Each picture or
 * label is uploaded as an SDL texture the first time it is drawn and found again by its owner's
 * address in later frames. Render advances the frame counter before anything else, because lookups
 * and new uploads are stamped with it and the clean-up at its end judges age by those stamps.
 */
#include "platform/render/sdl_compositor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/text_renderer.h"

namespace platform {
namespace {

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255));
}

}  // namespace

SdlCompositor::SdlCompositor(SDL_Renderer* renderer) : _renderer(renderer) {}

// Must run while the renderer still exists, since SDL_DestroyRenderer frees the renderer's
// textures as well.
SdlCompositor::~SdlCompositor() {
  for (auto& [key, upload] : _uploads) SDL_DestroyTexture(upload.texture);
}

SDL_Texture* SdlCompositor::Find(const std::shared_ptr<const void>& owner) {
  auto it = _uploads.find(owner.get());
  if (it == _uploads.end()) return nullptr;
  // An address can be reused by a new picture once the old one is gone.
  if (it->second.owner.lock() != owner) {
    SDL_DestroyTexture(it->second.texture);
    _uploads.erase(it);
    return nullptr;
  }
  it->second.lastUsed = _frame;
  return it->second.texture;
}

// Takes over the texture, which is destroyed when its entry is dropped. A failed creation (null)
// is not stored, so the next draw tries again.
SDL_Texture* SdlCompositor::Remember(const std::shared_ptr<const void>& owner, SDL_Texture* texture) {
  if (!texture) return nullptr;
  // The renderer's plain alpha blending works on every backend (the software one included), so uploads
  // carry straight alpha.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  _uploads[owner.get()] = Upload{owner, texture, _frame};
  return texture;
}

SDL_Texture* SdlCompositor::TextureFor(const std::shared_ptr<const engine::Texture>& t) {
  if (SDL_Texture* found = Find(t)) return found;
  // Divides the alpha back out, rounded to nearest: 0x80400000 becomes 0x80800000, as (64 * 255 +
  // 64) / 128 = 128. This happens only on upload, so later changes to the pixels of a kept texture
  // do not show.
  std::vector<uint32_t> straight(t->pixels.size());
  for (size_t i = 0; i < straight.size(); ++i) {
    const uint32_t p = t->pixels[i], a = p >> 24;
    auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
    straight[i] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
  }
  SDL_Texture* tex =
      SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
  if (tex) SDL_UpdateTexture(tex, nullptr, straight.data(), t->width * 4);
  return Remember(t, tex);
}

SDL_Texture* SdlCompositor::LabelFor(const std::shared_ptr<const LabelBitmap>& label) {
  if (SDL_Texture* found = Find(label)) return found;
  // White with the coverage as alpha; the vertex colour gives the text its colour.
  std::vector<uint32_t> pixels(static_cast<size_t>(label->width) * label->height);
  // Source rows are `stride` apart but the upload is packed to `width`, so the two are indexed
  // separately. Coverage 0x40 becomes 0x40ffffff.
  for (int y = 0; y < label->height; ++y)
    for (int x = 0; x < label->width; ++x)
      pixels[static_cast<size_t>(y) * label->width + x] =
          (static_cast<uint32_t>(label->alpha[static_cast<size_t>(y) * label->stride + x]) << 24) | 0xffffffu;
  SDL_Texture* tex = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       label->width, label->height);
  if (tex) SDL_UpdateTexture(tex, nullptr, pixels.data(), label->width * 4);
  return Remember(label, tex);
}

void SdlCompositor::Render(const std::vector<DrawCommand>& commands, engine::Color background) {
  ++_frame;
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, Byte(background.r), Byte(background.g), Byte(background.b),
                         Byte(background.a));
  SDL_RenderClear(_renderer);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Vertex> vertices;
  for (const DrawCommand& cmd : commands) {
    // Skipped before the lookup, so a picture that stays invisible is not stamped as used and its
    // upload ages out.
    if (cmd.region.empty() || cmd.color.a <= 0 || cmd.clip.empty()) continue;
    SDL_Texture* texture = nullptr;
    float texW = 1, texH = 1, offX = 0, offY = 0;
    if (cmd.source == DrawCommand::Source::Texture) {
      texture = TextureFor(cmd.texture);
      texW = static_cast<float>(cmd.texture->width);
      texH = static_cast<float>(cmd.texture->height);
      offX = static_cast<float>(cmd.region.x);
      offY = static_cast<float>(cmd.region.y);
    } else if (cmd.source == DrawCommand::Source::Label) {
      texture = LabelFor(cmd.label);
      texW = static_cast<float>(cmd.label->width);
      texH = static_cast<float>(cmd.label->height);
    }
    // Without a texture SDL would fill the shape with the plain vertex colour, so a command whose
    // upload failed is left out.
    if (cmd.source != DrawCommand::Source::Color && !texture) continue;
    const SDL_Color color{Byte(cmd.color.r), Byte(cmd.color.g), Byte(cmd.color.b), Byte(cmd.color.a)};
    // Points are relative to the region's corner, while SDL wants texture coordinates from 0 to 1:
    // with a region at x = 32 in a texture 128 wide, p.x = 16 gives 48 / 128 = 0.375.
    auto vertex = [&](engine::Vec2 p) {
      const engine::Vec2 d = cmd.toDevice.Apply(p);
      return SDL_Vertex{{d.x, d.y}, color, {(offX + p.x) / texW, (offY + p.y) / texH}};
    };
    vertices.clear();
    if (cmd.polygon.size() >= 3) {
      // A fan around the first point: five points give triangles 0-1-2, 0-2-3 and 0-3-4. This
      // suits convex outlines. With fewer than three points the whole region is drawn as two
      // triangles.
      for (size_t i = 1; i + 1 < cmd.polygon.size(); ++i)
        for (engine::Vec2 p : {cmd.polygon[0], cmd.polygon[i], cmd.polygon[i + 1]})
          vertices.push_back(vertex(p));
    } else {
      const float w = static_cast<float>(cmd.region.width), h = static_cast<float>(cmd.region.height);
      for (engine::Vec2 p : {engine::Vec2{0, 0}, {w, 0}, {w, h}, {0, 0}, {w, h}, {0, h}})
        vertices.push_back(vertex(p));
    }
    const SDL_Rect clip{cmd.clip.x, cmd.clip.y, cmd.clip.width, cmd.clip.height};
    SDL_RenderSetClipRect(_renderer, &clip);
    SDL_RenderGeometry(_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  // Forget uploads whose owner is gone or that went unused for a while.
  std::erase_if(_uploads, [this](auto& kv) {
    // An upload last used in frame 100 survives frame 700 and goes in frame 701. The SDL texture
    // is destroyed here because erasing the entry would not free it.
    const bool drop = kv.second.owner.expired() || _frame - kv.second.lastUsed > 600;
    if (drop) SDL_DestroyTexture(kv.second.texture);
    return drop;
  });
}

}  // namespace platform
