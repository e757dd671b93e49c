#pragma once

namespace foundation {

// The two content scenes the game switches between.
enum class SceneType { MainMenu = 0, CoreGame = 1 };

}  // namespace foundation
