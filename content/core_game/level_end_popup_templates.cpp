/*
 * Builds the popups that end, interrupt or leave a level, and registers each builder under the key
 * it is shown by. The builders share one pattern: a framed panel, a handler component on the root,
 * then the texts, pictures and buttons, whose pointers are stored in the handler's fields. The
 * layout and wiring are done here, while what a button does is left to the handler. Positions are
 * offsets from the parent's centre with y growing upwards, so a moved element has to be checked
 * against its neighbours by hand.
 */
#include "content/core_game/level_end_popup_templates.h"

#include "content/popups/popup_templates.h"
#include "content/home/shop_templates.h"
#include "content/ui/ui_kit.h"
#include "core_game/popups/level_exit_popup.h"
#include "core_game/popups/lose_popup.h"
#include "core_game/popups/return_to_game_popup.h"
#include "core_game/popups/shop_popup.h"
#include "core_game/popups/win_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_mask_2d.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// The win and lose popups are given only the enter key; the other three get the exit key too.
constexpr const char* kJellyEnter = "JellyEnter";
constexpr const char* kJellyExit = "JellyExit";
// Both colours are fallbacks for Picture and show only when a sprite is not found.
constexpr Color kGold = Color::Hex(0xF2B705);
constexpr Color kHeartRed = Color::Hex(0xE0344B);

// A picture by key, or a flat colour where the picture is missing.
Image* Picture(GameObject* go, const std::string& key, Color fallback) {
  auto* image = go->AddComponent<Image>();
  image->sprite = TrySprite(key);
  // White leaves the sprite's own colours untinted; the fallback colour fills the rectangle when
  // there is no sprite to draw.
  image->color = image->sprite ? Color::White() : fallback;
  // Keeps a picture from taking the pointer from what lies under it, such as the coin drawn on the
  // purchase button.
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

// Stacks the title, the win picture, the reward with its star, and the buttons down the panel. The
// ad button and the continue button share the centre at y -440, with the later one on top, so they
// are not meant to be seen together. The return button ends at -345 and that shared spot begins at
// -365, which leaves a gap of 20.
void BuildWinPopup(GameObject& root) {
  const Vec2 size{900, 1100};
  GameObject* panel = PopupFrame(root, size);
  // The win picture rises from far below: it is seen only once it is inside the panel.
  panel->AddComponent<RectMask2D>();
  auto* popup = root.AddComponent<core_game::WinPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  AddText(Child("Title", panel, {0, 440}, {760, 130}), "بردی!", 84, kTitleColor, "bold");
  GameObject* winPic = Child("WinPic", panel, {0, 200}, {760, 260});
  AddText(Child("Label", winPic, {0, 0}, {760, 200}), "آفرین! مرحله تموم شد", 56, kBodyColor, "bold");
  // The label is a child of this rectangle, so it travels along when the picture is moved.
  popup->winPic = &winPic->transform();
  auto* reward = Child("RewardImage", panel, {0, -40}, {220, 220})->AddComponent<RawImage>();
  reward->raycastTarget = false;
  popup->rewardImage = reward;
  // A bare marker with no picture: only its position near the panel's upper right corner matters.
  GameObject* starTarget = Child("StarTarget", panel, {300, 420}, {10, 10});
  popup->starTarget = &starTarget->transform();
  // Starts on the reward's centre and is created after it, so it is drawn over the reward.
  GameObject* star = Child("Star", panel, {0, -40}, {180, 180});
  Picture(star, "tiles/Star", kGold);
  popup->star = &star->transform();
  popup->returnToMenuButton =
      AddButton("ReturnToMenuButton", panel, {0, -270}, {560, 150}, "بازگشت به منو").button;
  popup->adRewardReturnToMenuButton =
      AddButton("AdRewardReturnToMenuButton", panel, {0, -440}, {640, 150}, "۳۰۰ سکه با دیدن ویدیو", true)
          .button;
  // Handed over as a transform, while the two buttons above are handed over as Button components.
  GameObject* next = &AddButton("ContinueButton", panel, {0, -440}, {560, 150}, "ادامه").button->gameObject();
  popup->continueButton = &next->transform();
}

// Offers to go on for coins or for a video, with two ways to refuse. The purchase and ad buttons
// stand side by side, covering -390 to -10 and 10 to 390, and end at y -285, 20 above the top of
// the give-up button.
void BuildReturnToGamePopup(GameObject& root) {
  const Vec2 size{900, 900};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<core_game::ReturnToGamePopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 340}, {700, 120}), "جا نداری!", 70, kTitleColor, "bold");
  AddText(Child("Message", panel, {0, 190}, {760, 140}), "سه تا کاشی آخر رو برداریم و ادامه بدی؟", 46,
          kBodyColor);
  // The player's coins, with the shop beside them.
  GameObject* wallet = Child("Wallet", panel, {60, 40}, {420, 100});
  // The wallet covers -150 to 270 across the panel, so the shop button, which ends at -200, stays
  // 50 clear of it.
  AddImage(wallet, "ui/panel", Color::Hex(0xF3E6CC));
  Picture(Child("CoinIcon", wallet, {150, 0}, {80, 80}), "tiles/Coin", kGold);
  // Created empty, like the cost on the purchase button: both texts are stored in the handler's
  // fields to be filled in.
  popup->coinText = AddText(Child("CoinText", wallet, {-40, 0}, {260, 90}), "", 52, kTitleColor, "bold");
  LabelledButton shop = AddButton("ShopButton", panel, {-260, 40}, {120, 110}, "+");
  shop.label->fontSize = 70;
  popup->shopButton = shop.button;
  LabelledButton purchase = AddButton("PurchaseButton", panel, {-200, -200}, {380, 170}, "");
  // Shifted right to make room for the coin, which covers -155 to -85 inside the button's left
  // edge at -190.
  purchase.label->transform().anchoredPosition = {40, 6};
  Picture(Child("CoinIcon", &purchase.button->gameObject(), {-120, 6}, {70, 70}), "tiles/Coin", kGold);
  popup->costText = purchase.label;
  popup->purchaseButton = purchase.button;
  popup->adButton = AddButton("AdButton", panel, {200, -200}, {380, 170}, "ویدیو ببین", true).button;
  // The cross and the refusal button go into the same list, so both count as closing.
  popup->closeButtons.emplace_back(CloseCross(panel, size));
  popup->closeButtons.emplace_back(
      AddButton("GiveUpButton", panel, {0, -360}, {360, 110}, "نه، ممنون", true).button);
}

// Shows the loss with a heart that can break in two. The whole heart and its halves share one
// place and size, so the three offsets and sizes must change together or the halves would no
// longer line up with the heart.
void BuildLosePopup(GameObject& root) {
  const Vec2 size{900, 1000};
  GameObject* dim = nullptr;
  // The third argument receives the dimmed backdrop, which is needed below for the tap outside the
  // panel.
  GameObject* panel = PopupFrame(root, size, &dim);
  // The lose picture rises from far below and the heart's halves fall away: all inside the panel.
  panel->AddComponent<RectMask2D>();
  auto* popup = root.AddComponent<core_game::LosePopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  // A tap anywhere outside the panel leaves as well.
  dim->GetComponent<Image>()->raycastTarget = true;
  // The Button sits on the backdrop itself and relies on the Image there catching the pointer.
  popup->backGroundReturnButton = dim->AddComponent<Button>();
  GameObject* losePic = Child("LosePic", panel, {0, 330}, {760, 200});
  AddText(losePic, "باختی!", 84, kTitleColor, "bold");
  popup->losePic = &losePic->transform();
  AddText(Child("Message", panel, {0, 170}, {760, 100}), "یک قلب از دست رفت", 48, kBodyColor);
  GameObject* heart = Child("Heart", panel, {0, -40}, {220, 220});
  Picture(heart, "ui/heart", kHeartRed);
  popup->heart = &heart->transform();
  // Each half is drawn in place on a picture of the whole heart's size, so together they are the heart.
  GameObject* left = Child("LeftHeartFragment", panel, {0, -40}, {220, 220});
  Picture(left, "ui/heart_left", kHeartRed);
  // Hidden at first, as is the right half; otherwise both would lie over the whole heart from the
  // start.
  left->SetActive(false);
  popup->leftHeartFragment = &left->transform();
  GameObject* right = Child("RightHeartFragment", panel, {0, -40}, {220, 220});
  Picture(right, "ui/heart_right", kHeartRed);
  right->SetActive(false);
  popup->rightHeartFragment = &right->transform();
  popup->returnButton = AddButton("ReturnButton", panel, {0, -350}, {520, 150}, "بازگشت به منو").button;
}

// Only the frame, the title and the cross are made here; the goods come from BuildShopGoods.
void BuildShopPopup(GameObject& root) {
  const Vec2 size{900, 1200};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<core_game::ShopPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 500}, {500, 120}), "فروشگاه", 72, kTitleColor, "bold");
  // The panel's own width is passed on, so a change of size.x reaches the goods as well.
  BuildShopGoods(panel, size.x, 400, -560);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

// Asks before leaving a level. From top to bottom the icon ends at 135, the message covers 115 to
// -75, the heart line -110 to -180, and the buttons start at -215, so a taller message would soon
// run into the heart line.
void BuildLevelExitPopup(GameObject& root) {
  const Vec2 size{900, 900};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<core_game::LevelExitPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  // Both the icon and the empty message are stored in the handler, so it can change them for the
  // case at hand.
  popup->iconImage = Picture(Child("Icon", panel, {0, 240}, {210, 210}), "Big_Broken_Heart", kHeartRed);
  // Room for an event's warning of three lines above the heart line.
  popup->messageText = AddText(Child("Message", panel, {0, 20}, {780, 190}), "", 46, kTitleColor, "bold");
  AddText(Child("HeartCost", panel, {0, -145}, {780, 70}),
          "با خروج یک قلب از دست می‌دی", 40, kBodyColor);
  // Right to left: leaving, the answer that goes on, sits on the right.
  popup->levelExitButton = AddButton("LevelExitButton", panel, {200, -290}, {340, 150}, "خروج").button;
  // Staying is the same as closing the popup, so this button joins the cross in the list and has
  // no field of its own.
  popup->closeButtons.emplace_back(
      AddButton("StayButton", panel, {-200, -290}, {340, 150}, "می‌مونم", true).button);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

// The keys must match those used to show the popups: DirectLevelGenerator asks for "WinPopup" and
// "LosePopup" by these very names.
void RegisterLevelEndPopupTemplates(Assets& assets) {
  assets.RegisterTemplate("WinPopup", BuildWinPopup);
  assets.RegisterTemplate("ReturnToGamePopup", BuildReturnToGamePopup);
  assets.RegisterTemplate("LosePopup", BuildLosePopup);
  assets.RegisterTemplate("ShopPopup", BuildShopPopup);
  assets.RegisterTemplate("LevelExitPopup", BuildLevelExitPopup);
}

}  // namespace content
