#pragma once

namespace platform {

class TextRenderer;

// Makes engine::Text measure itself with the real shaping and fonts (through the shared layout cache),
// so layout groups and content fitters size texts as they will be drawn.
void InstallTextMeasurer(TextRenderer& text);
void InstallTextMeasurer();

}  // namespace platform
