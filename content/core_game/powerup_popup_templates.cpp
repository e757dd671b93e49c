/*
 * Assembles the offer to buy a powerup for coins out of the UI kit's pieces and registers the
 * builder under the popup's name. The builder puts a PowerupPurchasePopup on the root, then stores
 * in its fields the texts, picture and buttons it makes. Title, detail, coin total and cost start
 * empty and the picture has no texture, so the template settles only layout and wiring.
 */
#include "content/core_game/powerup_popup_templates.h"

#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "core_game/popups/powerup_purchase_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

constexpr Color kGold = Color::Hex(0xF2B705);

// White leaves the sprite's own colours untouched; without the sprite, gold tints the bare image
// so that something coin-coloured still shows. The icon ignores raycasts, so a tap on it reaches
// the button it sits on.
Image* CoinIcon(GameObject* go) {
  auto* image = go->AddComponent<Image>();
  image->sprite = TrySprite("tiles/Coin");
  image->color = image->sprite ? Color::White() : kGold;
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

void BuildPowerupPurchasePopup(GameObject& root) {
  const Vec2 size{900, 1000};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<core_game::PowerupPurchasePopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = "JellyEnter";
  popup->exitAnimationKey = "JellyExit";
  popup->titleText = AddText(Child("Title", panel, {0, 390}, {700, 120}), "", 70, kTitleColor, "bold");
  auto* picture = Child("PowerupImage", panel, {0, 170}, {220, 220})->AddComponent<RawImage>();
  picture->raycastTarget = false;
  popup->powerupImage = picture;
  popup->detailText = AddText(Child("Detail", panel, {0, -20}, {760, 140}), "", 44, kBodyColor);
  // The player's coins, with the shop beside them.
  GameObject* wallet = Child("Wallet", panel, {60, -160}, {420, 100});
  AddImage(wallet, "ui/panel", Color::Hex(0xF3E6CC));
  CoinIcon(Child("CoinIcon", wallet, {150, 0}, {80, 80}));
  popup->coinText = AddText(Child("CoinText", wallet, {-40, 0}, {260, 90}), "", 52, kTitleColor, "bold");
  LabelledButton shop = AddButton("ShopButton", panel, {-260, -160}, {120, 110}, "+");
  shop.label->fontSize = 70;
  popup->shopButton = shop.button;
  LabelledButton purchase = AddButton("PurchaseButton", panel, {0, -340}, {420, 170}, "");
  // Moves the cost right to leave room for the coin: centred at -130 and 70 wide, the icon covers
  // -165 to -95.
  purchase.label->transform().anchoredPosition = {40, 6};
  CoinIcon(Child("CoinIcon", &purchase.button->gameObject(), {-130, 6}, {70, 70}));
  popup->costText = purchase.label;
  popup->purchaseButton = purchase.button;
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

void RegisterPowerupPopupTemplates(Assets& assets) {
  assets.RegisterTemplate("PowerupPurchasePopup", BuildPowerupPurchasePopup);
}

}  // namespace content
