#pragma once

namespace engine {
class Scene;
}

namespace content {

// The core game: its container first, then the board (the bars and HUD come later).
void BuildCoreGameScene(engine::Scene& scene);

}  // namespace content
