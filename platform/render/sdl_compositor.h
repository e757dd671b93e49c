#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Drawing on the GPU through SDL's renderer: every command becomes textured triangles. Pictures and
// labels are uploaded once and kept while their owners live (pictures are treated as immutable).
class SdlCompositor {
 public:
  explicit SdlCompositor(SDL_Renderer* renderer);
  ~SdlCompositor();
  SdlCompositor(const SdlCompositor&) = delete;
  SdlCompositor& operator=(const SdlCompositor&) = delete;

  // Clears the output to `background` and draws; the caller presents.
  void Render(const std::vector<DrawCommand>& commands, engine::Color background = engine::Color::Black());
  size_t uploadedTextures() const { return _uploads.size(); }

 private:
  struct Upload {
    std::weak_ptr<const void> owner;
    SDL_Texture* texture = nullptr;
    int64_t lastUsed = 0;
  };
  SDL_Texture* Find(const std::shared_ptr<const void>& owner);
  SDL_Texture* TextureFor(const std::shared_ptr<const engine::Texture>& texture);
  SDL_Texture* LabelFor(const std::shared_ptr<const LabelBitmap>& label);
  SDL_Texture* Remember(const std::shared_ptr<const void>& owner, SDL_Texture* texture);

  SDL_Renderer* _renderer;
  std::unordered_map<const void*, Upload> _uploads;
  int64_t _frame = 0;
};

}  // namespace platform
