#pragma once

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace content {

// The shop: the main menu's Shop page ("MainMenu-ShopPage") with the free daily coins and the day's
// offer ("ShopOffer-1", "ShopOffer-2"), and the shop's goods that the in-level shop popup shows too.
void RegisterShopTemplates(engine::Assets& assets);

// The coin counter, the coin packs and the powerup bundles, each a purchase button, and the purchase
// handler, inside `panel` (`width` wide, the goods' list from `top` down to `bottom`).
void BuildShopGoods(engine::GameObject* panel, float width, float top, float bottom);

}  // namespace content
