#pragma once

namespace engine {
class Scene;
}

namespace content {

// The boot scene: the persistent popup display and loading screen, the loading manager's set-up and
// the start-up, which switches to the main menu.
void BuildBootScene(engine::Scene& scene);

}  // namespace content
