#pragma once

namespace engine {
class Assets;
}

namespace content {

// The popups of a level's end: "WinPopup", "ReturnToGamePopup", "LosePopup", "ShopPopup" and
// "LevelExitPopup".
void RegisterLevelEndPopupTemplates(engine::Assets& assets);

}  // namespace content
