/*
 * Builds the special offer's home button, its popup and the item that stands for one reward. The
 * popup itself contains no items: it provides two empty, self-arranging rows, and items are a
 * separate template that can be built into them. The purchase button carries the product defined
 * here. The popup and item are registered under keys taken from their component classes, so the
 * name used for registration has a single source.
 */
#include "content/live_ops/special_offer_templates.h"

#include "content/home/shop_templates.h"
#include "content/live_ops/event_template_kit.h"
#include "content/ui/ui_kit.h"
#include "live_ops/special_offer/special_offer_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/horizontal_layout_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/text.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// The offer's store product as the designers set it on its button; its price is the store's until it
// answers. The popup's items show these payouts.
const payment::Product kOfferProduct = {"special_offer_1",
                                        true,
                                        {{"coin", 3000},
                                         {"magnetPowerup", 3},
                                         {"plusOnePowerup", 2},
                                         {"cacheFromBarPowerup", 2},
                                         {"cacheFromGamePowerup", 2}},
                                        payment::ProductType::Offer,
                                        "000,79"};

void BuildButton(GameObject& root) {
  EventButtonParts parts = AddEventButton(root, Color::Hex(0xC62828), "liveops/OfferIcon", "پیشنهاد ویژه");
  // The icon component is given just the button from the kit's parts; the timer and caption are
  // not linked to it.
  root.AddComponent<live_ops::SpecialOfferHUDIcon>()->openPopupButton = parts.button;
}

void BuildItem(GameObject& root) {
  // The size is given twice, as the rectangle's own and as the preferred size a layout group
  // reads. Keep the two equal, or the item's contents, which are placed for 210 by 250, will not
  // match the room it gets in a row.
  root.transform().sizeDelta = {210, 250};
  auto* layout = root.AddComponent<LayoutElement>();
  layout->preferredWidth = 210;
  layout->preferredHeight = 250;
  AddImage(&root, "RewardBack");
  auto* item = root.AddComponent<live_ops::SpecialOfferItem>();
  item->iconImage =
      AddImage(Child("Icon", &root, {0, 30}, {140, 140}), "rewards/coin", Color::White(), ImageType::Simple);
  // Reward pictures need not be square; this fits them inside the 140 by 140 box without
  // stretching.
  item->iconImage->preserveAspect = true;
  // Slightly wider than the item, 220 against 210, so it sticks out 5 on each side. The count is
  // its child and moves with it.
  GameObject* ribbon = Child("Ribbon", &root, {0, -85}, {220, 70});
  item->ribbonImage = AddImage(ribbon, "liveops/OfferRibbon-Normal", Color::White(), ImageType::Simple);
  item->countText = AddText(Child("Count", ribbon, {0, 2}, {200, 60}), "", 38, Color::White(), "bold");
}

// A row of items, centred, that lays out what is put in it.
RectTransform* Holder(const std::string& name, GameObject* panel, float y, float height) {
  GameObject* holder = Child(name, panel, {0, y}, {860, height});
  auto* row = holder->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 40;
  row->childAlignment = TextAnchor::MiddleCenter;
  // Without this the row would share its spare width among the items and pull them apart. As it
  // is, three items of 210 with two gaps of 40 take 710 of the 860 and stay together in the
  // middle.
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  return &holder->transform();
}

void BuildPopup(GameObject& root) {
  const Vec2 size{940, 1360};
  // Passed by reference for AddEventPopup to fill in. The calls below use it as their parent, so
  // they have to come after.
  GameObject* panel = nullptr;
  auto* popup = AddEventPopup<live_ops::SpecialOfferPopup>(root, size, panel);
  AddText(Child("Title", panel, {0, 590}, {760, 110}), "پیشنهاد ویژه", 70, kTitleColor, "bold");
  AddImage(Child("Icon", panel, {0, 450}, {160, 160}), "liveops/OfferIcon", Color::White(),
           ImageType::Simple);
  AddText(Child("Subtitle", panel, {0, 330}, {800, 70}), "فقط برای مدتی کوتاه!", 42, kBodyColor);
  // The special row is centred at 130 and 320 high, reaching down to -30; the normal row starts at
  // -60. Making either taller by more than the 30 between them makes them overlap.
  popup->specialRewardHolder = Holder("SpecialRewards", panel, 130, 320);
  popup->normalRewardHolder = Holder("NormalRewards", panel, -200, 280);
  popup->purchaseButton =
      AddPurchaseButton<live_ops::SpecialOfferPurchaseButton>(panel, kOfferProduct, {0, -500}, {440, 160});
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

void RegisterSpecialOfferTemplates(Assets& assets) {
  assets.RegisterTemplate("SpecialOfferButton", BuildButton);
  assets.RegisterTemplate(live_ops::SpecialOfferHUDIcon::kPopupKey, BuildPopup);
  assets.RegisterTemplate(live_ops::SpecialOfferPopup::kItemTemplate, BuildItem);
}

}  // namespace content
