#pragma once

namespace engine {
class GameObject;
}

namespace content {

// The row of the four powerup buttons (take-back, hook, magnet, plus one) with their count badges,
// the plus-one count-down and the handler behind them, at the bottom of the core-game canvas.
void BuildPowerupButtons(engine::GameObject& canvas);

}  // namespace content
