#pragma once

namespace engine {
class Assets;
}

namespace content {

// The loading screen draws above the scenes and below the popups.
inline constexpr int kLoadingSortingOrder = 50;

// Registers "LoadingScreen": a persistent root with the LoadingPlayer and, switched off until a
// switch shows it, the full-screen canvas with the title, the progress bar and its percentage.
void RegisterLoadingScreenTemplate(engine::Assets& assets);

}  // namespace content
