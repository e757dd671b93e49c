#pragma once

namespace engine {
class Assets;
}

namespace content {

// The main menu's pages and tab buttons (named by "MainMenuConfig"), the exit confirmation, and the
// hearts and stars popups of the play entry.
void RegisterMainMenuTemplates(engine::Assets& assets);

}  // namespace content
