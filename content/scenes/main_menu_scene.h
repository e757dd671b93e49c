#pragma once

namespace engine {
class Scene;
}

namespace content {

// The main menu: its container first, then its view (the home screen's pages come later).
void BuildMainMenuScene(engine::Scene& scene);

}  // namespace content
