/*
 * Sizes come from the sprite; without one, the native size keeps the current sizeDelta and the
 * preferred size is zero.
 */
#include "platform/engine/ui/image.h"

namespace engine {

Vec2 Image::NativeSize() const {
  return sprite ? sprite->nativeSize() : transform().sizeDelta;
}

Vec2 Image::PreferredSize() const {
  return sprite ? sprite->nativeSize() : Vec2{0, 0};
}

}  // namespace engine
