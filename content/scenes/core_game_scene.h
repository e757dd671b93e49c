#pragma once

namespace engine {
class Scene;
}

namespace content {

// The core game: its container first, then the board and its bars, the powerup buttons, the bonus
// counters and the HUD around them.
void BuildCoreGameScene(engine::Scene& scene);

}  // namespace content
