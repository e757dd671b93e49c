#pragma once
#include "platform/engine/game_object.h"

namespace engine {

// With a Text on the same object: a band of `effectColor` around the letters, `effectDistance` canvas
// units wide (0: none). It fades with the text.
class Outline : public Component {
 public:
  Color effectColor = Color::Black();
  float effectDistance = 0;
};

}  // namespace engine
