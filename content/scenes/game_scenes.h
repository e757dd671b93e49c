#pragma once

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace content {

// The game's scenes: "Boot" (build index 0, opened first), "MainMenu" (1) and "CoreGame" (2).
void RegisterGameScenes(engine::SceneManager& scenes);

// Everything the game needs registered in a world before its first scene opens: the scenes and the
// templates (popups, loading screen).
void RegisterGameContent(engine::World& world);

}  // namespace content
