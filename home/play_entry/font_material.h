#pragma once
#include <array>

#include "foundation/utils/json_serialization_utility.h"

namespace home {

// A label's look from a font material asset: face and outline colours (8-bit RGBA) and the outline's
// width in canvas units.
struct FontMaterial {
  std::array<int, 4> faceColor{255, 255, 255, 255};
  std::array<int, 4> outlineColor{0, 0, 0, 255};
  float outlineWidth = 0;
};
KASHI_JSON_RECORD(FontMaterial, faceColor, outlineColor, outlineWidth)

}  // namespace home
