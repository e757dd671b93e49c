#pragma once
#include <string>

#include "content/ui/ui_kit.h"
#include "home/payment/price_convertor.h"
#include "home/payment/product.h"
#include "platform/engine/game_object.h"

namespace engine {
class Assets;
}  // namespace engine

namespace content {

// The green price button that buys `product`: a payment::PurchaseButton, or a button of the class
// derived from it that the caller names.
template <class Button>
Button* AddPurchaseButton(engine::GameObject* parent, const payment::Product& product, engine::Vec2 offset,
                          engine::Vec2 size) {
  using namespace content::ui;
  engine::GameObject* go = Child("PurchaseButton-" + product.id, parent, offset, size);
  go->SetActive(false);  // registered by SKU when it wakes, so the product is set first
  engine::Image* background = AddImage(go, "ui/button");
  background->raycastTarget = true;
  auto* button = go->AddComponent<Button>();
  button->targetGraphic = background;
  button->product = product;
  button->priceText = AddText(Child("Price", go, {0, 6}, {size.x - 30, size.y - 30}),
                              payment::PriceConvertor::LabelText(product.price),
                              static_cast<int>(size.y * 0.34f), engine::Color::White(), "bold");
  go->SetActive(true);
  return button;
}

// The shop: the main menu's Shop page ("MainMenu-ShopPage") with the free daily coins and the day's
// offer ("ShopOffer-1", "ShopOffer-2"), and the shop's goods that the in-level shop popup shows too.
void RegisterShopTemplates(engine::Assets& assets);

// The coin counter, the coin packs and the powerup bundles, each a purchase button, and the purchase
// handler, inside `panel` (`width` wide, the goods' list from `top` down to `bottom`).
void BuildShopGoods(engine::GameObject* panel, float width, float top, float bottom);

}  // namespace content
