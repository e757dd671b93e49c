#pragma once
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {
class Assets;
class Button;
class GameObject;
}

namespace content {

// Popups draw above the scenes and above the loading screen.
inline constexpr int kPopupSortingOrder = 100;

// A dimmed full-screen backdrop that swallows taps, and a light panel on it (what animates); `dim`, when
// given, receives the backdrop.
engine::GameObject* PopupFrame(engine::GameObject& root, engine::Vec2 panelSize, engine::GameObject** dim = nullptr);
// The close button at the panel's top left: the far end of a right-to-left line.
engine::Button* CloseCross(engine::GameObject* panel, engine::Vec2 panelSize);

// Registers the common popups and widgets under their keys: "TextPopup", "YesNoPopup",
// "MiniLoadingPopup", "PreviewPopup", "AnimatedError", "FlowTextPopup", "GameUpdatePopup",
// "AuthenticationPopup".
void RegisterPopupTemplates(engine::Assets& assets);
// The keys RegisterPopupTemplates registers, in that order.
const std::vector<std::string>& PopupTemplateKeys();

}  // namespace content
