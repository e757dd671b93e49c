#pragma once
#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace content {

// Popups draw above the scenes and above the loading screen.
inline constexpr int kPopupSortingOrder = 100;

// Registers the common popups and widgets under their keys: "TextPopup", "YesNoPopup",
// "MiniLoadingPopup", "PreviewPopup", "AnimatedError", "FlowTextPopup", "GameUpdatePopup".
void RegisterPopupTemplates(engine::Assets& assets);
// The keys RegisterPopupTemplates registers, in that order.
const std::vector<std::string>& PopupTemplateKeys();

}  // namespace content
