#pragma once

namespace engine {
class Assets;
}

namespace content {

// The shop race's button and popup: "ShopRaceButton", "ShopRacePopup".
void RegisterShopRaceTemplates(engine::Assets& assets);

}  // namespace content
