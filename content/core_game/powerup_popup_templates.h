#pragma once

namespace engine {
class Assets;
}

namespace content {

// The offer of a powerup pack for coins: "PowerupPurchasePopup".
void RegisterPowerupPopupTemplates(engine::Assets& assets);

}  // namespace content
