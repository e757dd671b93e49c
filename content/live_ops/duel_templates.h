#pragma once

namespace engine {
class Assets;
}

namespace content {

// The duel's button, popup, chest reward item and flag popups: "DuelButton", "DuelPopup",
// "DuelRewardItem", "FlagStartPopUp", "FlagWinPopUp".
void RegisterDuelTemplates(engine::Assets& assets);

}  // namespace content
