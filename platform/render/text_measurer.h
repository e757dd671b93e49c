#pragma once
#include "platform/engine/math.h"

namespace engine {
class Text;
}

namespace platform {

class TextRenderer;

// Makes engine::Text measure itself with the real shaping and fonts (through the shared layout cache),
// so layout groups and content fitters size texts as they will be drawn.
void InstallTextMeasurer(TextRenderer& text);
// Makes input fields place their caret in the shaped layout of their text.
void InstallCaretLocator(TextRenderer& text);
// Both, over the shared renderer.
void InstallTextMeasurer();

// Where a caret before character `index` of `t`'s text stands, in the text's local space: after the
// character before it (at that character's right edge when it reads left to right, its left edge when it
// reads right to left), or before the first character, or at the aligned start of an empty line.
engine::Rect LocateCaret(TextRenderer& text, const engine::Text& t, int index);

}  // namespace platform
