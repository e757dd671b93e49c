#pragma once
#include <functional>
#include <string>

#include "platform/engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Auto: the renderer orders the text itself (bidi with a right-to-left paragraph). AsGiven: the game
// has already put the characters in display order, so they are laid out left to right as they come
// (Persian letters are still joined).
enum class TextDirection { Auto, AsGiven };

// A label. Shaping and measuring live in the renderer, which installs a measurer; without one (a run
// with no renderer) sizes are a rough estimate, good enough for layout in tests.
class Text : public Graphic {
 public:
  using Measurer = std::function<Vec2(const Text& text, float maxWidth)>;

  std::string text;
  std::string font = "default";
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  float lineSpacing = 1;
  TextDirection direction = TextDirection::Auto;

  // The size the text takes when laid out no wider than `maxWidth` (infinity: one line per paragraph).
  Vec2 Measure(float maxWidth) const;
  float preferredWidth() const;
  float preferredHeight() const;  // wrapped to the current width when `wrap` is on
  Vec2 PreferredSize() const override { return {preferredWidth(), preferredHeight()}; }

  static void SetMeasurer(Measurer measurer);
  static const Measurer& GetMeasurer();
};

}  // namespace engine
