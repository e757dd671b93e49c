#pragma once

namespace engine {
class Scene;
}

namespace content {

// The boot scene: its camera, the persistent input-event system, popup display, loading screen, sound
// player and clock driver, the loading manager's set-up and the start-up, which switches to the main
// menu.
void BuildBootScene(engine::Scene& scene);

}  // namespace content
