/*
 * Measures the used part of the texture, or returns sizeDelta without one.
 */
#include "platform/engine/ui/raw_image.h"

namespace engine {

Vec2 RawImage::NativeSize() const {
  if (!texture) return transform().sizeDelta;
  return {texture->width * uvRect.width, texture->height * uvRect.height};
}

}  // namespace engine
