#pragma once

namespace engine {
class Scene;
}

namespace content {

// The main menu: its container first, then the pager with its five pages and tab bar.
void BuildMainMenuScene(engine::Scene& scene);

}  // namespace content
