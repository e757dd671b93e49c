#pragma once

namespace engine {
class Assets;
}

namespace content {

// The profile editor "ProfilePopup", its item buttons "ProfileAvatarButton" and "ProfileFrameButton",
// and the price confirmation "VerifyPurchasePopup".
void RegisterProfileTemplates(engine::Assets& assets);

}  // namespace content
