/*
 * Holds the shop's catalogue and builds the views that sell it: the main menu's page, the day's
 * offers and a goods list that another panel can embed. Product entries flow from the tables into
 * card builders, which show the payouts and pass the whole product to AddPurchaseButton.
 * BuildShopPage adds the title and the payment component and leaves the rest to BuildShopGoods,
 * which also attaches the coin counter and the purchase handler. The panel's width decides whether
 * the offers and the free coins appear.
 */
#include "content/home/shop_templates.h"

#include <string>
#include <vector>

#include "content/home/home_widget_templates.h"
#include "content/ui/ui_kit.h"
#include "foundation/utils/localization_utils.h"
#include "home/counters/in_shop_player_data_updater.h"
#include "home/payment/payment_wrapper.h"
#include "home/payment/price_convertor.h"
#include "home/payment/purchase_button.h"
#include "home/shop/daily_free_coin_handler.h"
#include "home/shop/daily_offer_handler.h"
#include "home/shop/shop_purchase_handler.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/horizontal_layout_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/vertical_layout_group.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;
using payment::Payout;
using payment::Product;
using payment::ProductType;

constexpr Color kOfferGold = Color::Hex(0xFFE9A8);
constexpr Color kDotRed = Color::Hex(0xE8413A);

// The goods, as the designers set them on their buttons; the prices are the store's until it answers.
const Product kCoinPacks[] = {
    {"coin_pack_1", true, {{"coin", 1000}}, ProductType::Pack, "000,25"},
    {"coin_pack_2", true, {{"coin", 2500}}, ProductType::Pack, "000,55"},
    {"coin_pack_3", true, {{"coin", 6000}}, ProductType::Pack, "000,120"},
};
// BuildShopGoods pairs these entries by index with its own array of titles and loops to a literal
// 2, so a new bundle needs a title, a new bound and room in the row.
const Product kBundles[] = {
    {"powerup_bundle_1",
     true,
     {{"coin", 500}, {"magnetPowerup", 3}, {"cacheFromBarPowerup", 2}},
     ProductType::Bndl,
     "000,45"},
    {"powerup_bundle_2",
     true,
     {{"coin", 1500}, {"magnetPowerup", 5}, {"plusOnePowerup", 3}, {"cacheFromGamePowerup", 3}},
     ProductType::Bndl,
     "000,99"},
};
// Each entry is tied by index to its own "ShopOffer-" template key at the bottom, so a further
// offer needs a further registration.
const Product kOffers[] = {
    {"daily_offer_1", true, {{"coin", 2000}, {"plusOnePowerup", 2}}, ProductType::Offer, "000,35"},
    {"daily_offer_2",
     true,
     {{"coin", 4000}, {"magnetPowerup", 3}, {"plusOnePowerup", 3}},
     ProductType::Offer,
     "000,65"},
};

std::string PersianCount(int n) {
  std::string digits = std::to_string(n);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever the number of digits left is a multiple of three. For 1500 that
    // is at i = 1, with three digits left, giving 1, separator, 500. The i > 0 test keeps 500 from
    // starting with a separator. Counts must not be negative, as a minus sign would be counted as
    // a digit.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += "\u066C";
    grouped += digits[i];
  }
  return foundation::LocalizationUtils::ToPersianNumbers(grouped);
}

std::string IconOf(const std::string& subtype) {
  if (subtype == "coin") return "rewards/coin";
  if (subtype == "magnetPowerup") return "rewards/MagnetPowerup";
  if (subtype == "plusOnePowerup") return "rewards/PlusOnePowerup";
  if (subtype == "cacheFromBarPowerup") return "rewards/CacheFromBarPowerup";
  // Every other subtype ends up with this icon, so a new kind of payout needs its own line above
  // or it will show the wrong picture.
  return "rewards/CacheFromGamePowerup";
}

// The payouts' icons with their counts, in a row from the right.
void AddPayoutRow(GameObject* parent, const std::vector<Payout>& payouts, Vec2 offset, float cell) {
  // The row is centred on offset.x and the first payout takes the rightmost cell. Two payouts in
  // cells of 100 around x = 250 give a width of 200 and centres at 300 and 200. An empty list adds
  // nothing.
  const float width = cell * static_cast<float>(payouts.size());
  for (size_t i = 0; i < payouts.size(); ++i) {
    const float x = offset.x + width / 2 - cell * (static_cast<float>(i) + 0.5f);
    GameObject* item = Child("Payout-" + payouts[i].subtype, parent, {x, offset.y}, {cell, cell + 50});
    AddImage(Child("Icon", item, {0, 25}, {cell * 0.8f, cell * 0.8f}), IconOf(payouts[i].subtype),
             Color::White(), ImageType::Simple)
        ->preserveAspect = true;
    // Coins are an amount and stand bare, while powerups are pieces and get a multiplication sign.
    // In a cell of 100 the icon spans -15 to 65 and the count -75 to -25, so they do not touch.
    AddText(Child("Count", item, {0, -cell / 2}, {cell, 50}),
            (payouts[i].subtype == "coin" ? "" : "×") + PersianCount(payouts[i].quantity), 34, kTitleColor,
            "bold");
  }
}

GameObject* Row(GameObject* list, const std::string& name, float height) {
  // The row is created with no width of its own; only the height is asked for, and the list's
  // column layout deals with the rest.
  GameObject* row = Child(name, list, {0, 0}, {0, height});
  row->AddComponent<LayoutElement>()->preferredHeight = height;
  return row;
}

GameObject* Heading(GameObject* list, const std::string& text) {
  GameObject* row = Row(list, "Heading", 64);
  AddText(Fill("Text", row), text, 44, kTitleColor, "bold");
  return row;
}

void CoinPackCard(GameObject* row, const Product& product, Vec2 offset, Vec2 size) {
  GameObject* card = Child("Card-" + product.id, row, offset, size);
  AddImage(card, "ui/panel");
  AddImage(Child("Coins", card, {0, size.y / 2 - 80}, {120, 120}), "rewards/coin", Color::White(),
           ImageType::Simple)
      ->preserveAspect = true;
  // Reads the first payout without a check, so a coin pack must have at least one, and only that
  // one is shown on the card.
  AddText(Child("Amount", card, {0, -5}, {size.x - 20, 70}), PersianCount(product.payouts[0].quantity), 52,
          kTitleColor, "bold");
  // The button is placed from the card's bottom edge: at a height of 350 its centre is -100 and
  // its lower edge -155, which leaves a margin of 20.
  AddPurchaseButton<payment::PurchaseButton>(card, product, {0, -size.y / 2 + 75}, {size.x - 40, 110});
}

void BundleCard(GameObject* row, const Product& product, const std::string& title, Vec2 offset, Vec2 size) {
  GameObject* card = Child("Card-" + product.id, row, offset, size);
  AddImage(card, "ui/panel");
  AddText(Child("Title", card, {0, size.y / 2 - 45}, {size.x - 20, 60}), title, 40, kTitleColor, "bold");
  // Cells shrink only when the payouts would not fit. A card 490 wide with four payouts could give
  // each 115, so the cap of 100 holds; at 350 wide they get 320 / 4 = 80.
  AddPayoutRow(card, product.payouts, {0, 25}, std::min(100.f, (size.x - 30) / product.payouts.size()));
  AddPurchaseButton<payment::PurchaseButton>(card, product, {0, -size.y / 2 + 75}, {size.x - 40, 110});
}

void BuildOffer(GameObject& root, const Product& product) {
  root.transform().sizeDelta = {900, 230};
  AddImage(&root, "ui/panel", kOfferGold);
  AddText(Child("Title", &root, {250, 60}, {360, 70}), "پیشنهاد ویژه‌ی امروز", 42,
          kTitleColor, "bold");
  // Payouts are centred on the right half and the button on the left. Three cells of 100 span 100
  // to 400, clear of the button, which ends at -85.
  AddPayoutRow(&root, product.payouts, {250, -35}, 100);
  AddPurchaseButton<payment::PurchaseButton>(&root, product, {-250, 0}, {330, 120});
}

void BuildFreeCoins(GameObject* list) {
  GameObject* row = Row(list, "DailyFreeCoin", 180);
  AddImage(row, "ui/panel", kOfferGold);
  auto* handler = row->AddComponent<home::DailyFreeCoinHandler>();
  GameObject* coin = Child("Coin", row, {360, 0}, {130, 130});
  Image* coinImage = AddImage(coin, "rewards/coin", Color::White(), ImageType::Simple);
  coinImage->preserveAspect = true;
  handler->claimImage = coinImage;
  AddText(Child("Title", row, {100, 30}, {480, 60}), "سکه‌ی رایگان", 40, kTitleColor, "bold");
  // The 100 is only text: it is not passed to the handler, so it has to be kept equal to what the
  // handler grants.
  AddText(Child("Amount", row, {100, -35}, {480, 60}), "هر روز " + PersianCount(100) + " سکه", 36,
          kBodyColor);
  LabelledButton claim = AddButton("ClaimButton", row, {-270, 0}, {330, 120}, "دریافت");
  handler->claimButton = claim.button;
  // The claim button's own label doubles as the timer text, hence the smaller font. Whatever the
  // handler writes there replaces the caption.
  handler->timerText = claim.label;
  claim.label->fontSize = 34;
  GameObject* dot = Child("Notif", &claim.button->gameObject(), {150, 50}, {40, 40});
  AddImage(dot, "ui/button", kDotRed);
  dot->SetActive(false);
  handler->notificationIcon = dot;
}

void BuildShopPage(GameObject& root) {
  auto* layout = root.AddComponent<LayoutElement>();
  layout->preferredWidth = 1080;
  layout->flexibleHeight = 1;
  root.transform().sizeDelta = {1080, 1690};
  GameObject* title = Child("Title", &root, {0, 0}, {900, 140});
  title->transform().anchorMin = title->transform().anchorMax = {0.5f, 1};
  title->transform().anchoredPosition = {0, -140};
  AddText(title, "فروشگاه", 72, kTitleColor, "bold");
  // The store's side of the page: it starts once the page's purchase buttons exist, so it asks the
  // store for all their prices.
  GameObject::Create("PaymentWrapper", &root)->AddComponent<payment::PaymentWrapper>();
  // The page is 1690 high, so its edges are at 845 and -845. Taking 230 off the top starts the
  // list at 615, below the title, which spans 635 to 775, and the coin bar, which spans 695 to
  // 795.
  BuildShopGoods(&root, 1080, 845 - 230, -845);
  // The animated parts are given by name and must match the names used in the Child calls;
  // "ShopCoinBar" is made inside BuildShopGoods.
  AddPageAnimator(&root, home::MenuType::Shop,
                  {{"Title", "MenuSlideFromRight"}, {"ShopCoinBar", "MenuSlideFromLeft"}});
}

}  // namespace

void BuildShopGoods(GameObject* panel, float width, float top, float bottom) {
  // The counter the shop's coins arrive on, top left across from the title, and the handler that
  // grants what is bought here.
  GameObject* bar = Child("ShopCoinBar", panel, {-width / 2 + 200, top + 130}, {300, 100});
  AddImage(bar, "ui/panel");
  GameObject* icon = Child("CoinIcon", bar, {110, 0}, {90, 90});
  AddImage(icon, "rewards/coin", Color::White(), ImageType::Simple)->preserveAspect = true;
  Text* count = AddText(Child("Count", bar, {-30, 0}, {200, 80}), "", 46, kTitleColor, "bold");
  auto* counter = bar->AddComponent<home::InShopPlayerDataUpdater>();
  counter->coinText = count;
  counter->coinBar = &bar->transform();
  counter->coinIcon = &icon->transform();
  // Looked up once, here, so the counter gets the canvas that is above the panel at the time of
  // building.
  counter->canvas = panel->GetComponentInParent<Canvas>();
  panel->AddComponent<home::ShopPurchaseHandler>();

  // top and bottom are measured from the panel's centre, and top must be the larger. For 615 and
  // -845 the list is 1460 high and centred at -115.
  GameObject* area = Child("ShopList", panel, {0, (top + bottom) / 2}, {width - 40, top - bottom});
  area->AddComponent<RectMask2D>();
  // Almost invisible, but it gives the gaps between the cards something to catch a drag with, so
  // scrolling can start there too.
  AddImage(area, "ui/panel", Color{1, 1, 1, 0.01f})->raycastTarget = true;
  GameObject* list = Child("Content", area, {0, 0}, {0, 0});
  RectTransform& lt = list->transform();
  // Stretched across the area and pinned to its top edge, so the content extends downwards from
  // there. The height of 1500 is fixed and nothing here refits it: the page's rows take 1258, plus
  // 100 of spacing and 20 of padding, 1378 in all. Further rows have to stay within it or raise
  // it.
  lt.anchorMin = {0, 1};
  lt.anchorMax = {1, 1};
  lt.pivot = {0.5f, 1};
  lt.sizeDelta = {0, 1500};
  auto* column = list->AddComponent<VerticalLayoutGroup>();
  column->spacing = 20;
  column->childForceExpandHeight = false;
  column->padding = {10, 10, 10, 10};
  auto* scroll = area->AddComponent<ScrollRect>();
  scroll->content = &lt;
  scroll->horizontal = false;

  // A narrower panel gets only the coin packs and the bundles, without the offers and the free
  // coins.
  const bool page = width >= 1080;
  if (page) {
    // The row's 230 equals the height BuildOffer gives its root, so an offer fits it exactly.
    GameObject* offers = Row(list, "DailyOffers", 230);
    auto* offersHandler = offers->AddComponent<home::DailyOfferHandler>();
    offersHandler->dailyOfferPanel = &offers->transform();
  }
  GameObject* coinHeading = Heading(list, "بسته‌های سکه");
  // The second coin label, which follows every change at once, at the heading's left.
  Text* balance =
      AddText(Child("Balance", coinHeading, {-width / 2 + 190, 0}, {300, 60}), "", 34, kBodyColor, "bold");
  coinHeading->AddComponent<home::ShopMenuUiHandler>()->coin = balance;
  const float inner = width - 60;
  GameObject* coins = Row(list, "CoinPacks", 360);
  // At a width of 1080, inner is 1020 and each third 340, so cards are 320 wide with gaps of 20.
  // Their centres are 340, 0 and -340, which puts the first pack on the right.
  const float coinWidth = inner / 3 - 20;
  for (int i = 0; i < 3; ++i) CoinPackCard(coins, kCoinPacks[i], {inner / 3 * (1 - i), 0}, {coinWidth, 350});
  Heading(list, "بسته‌های کمکی");
  GameObject* bundles = Row(list, "PowerupBundles", 360);
  const char* titles[] = {"بسته‌ی کمکی", "بسته‌ی کمکی بزرگ"};
  // Two halves, again from the right: with inner at 1020 the centres are 255 and -255 and the
  // cards are 490 wide.
  for (int i = 0; i < 2; ++i)
    BundleCard(bundles, kBundles[i], titles[i], {inner / 4 * (i == 0 ? 1 : -1), 0}, {inner / 2 - 20, 350});
  // Last, so that the goods above stay where they are when it shows once the server answers.
  if (page) BuildFreeCoins(list);
}

void RegisterShopTemplates(Assets& assets) {
  assets.RegisterTemplate("MainMenu-ShopPage", BuildShopPage);
  // A builder takes only the root, so these lambdas supply the product. They need no capture
  // because kOffers has static storage.
  assets.RegisterTemplate("ShopOffer-1", [](GameObject& r) { BuildOffer(r, kOffers[0]); });
  assets.RegisterTemplate("ShopOffer-2", [](GameObject& r) { BuildOffer(r, kOffers[1]); });
}

}  // namespace content
