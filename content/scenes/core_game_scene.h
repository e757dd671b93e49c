#pragma once

namespace engine {
class Scene;
}

namespace content {

// The core game: its container first (the board, bars and HUD come later).
void BuildCoreGameScene(engine::Scene& scene);

}  // namespace content
