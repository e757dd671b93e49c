#pragma once
#include <memory>

#include "platform/engine/texture.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

// A whole texture (or the `uvRect` part of it, in 0..1 texture coordinates) stretched over the rect.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

 protected:
  Vec2 NativeSize() const override;
};

}  // namespace engine
