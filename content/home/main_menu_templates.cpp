/*
 * Supplies the builders for the main menu's pages, tabs and popups and registers them by key. Each
 * builder gets a root object, adds the visible children first, then gives pointers to them to the
 * home components that drive them. Pages start from one shared root setup, popups from one shared
 * frame and pair of animation keys, and the tabs from one builder fed by a table. Object names
 * matter where an animation finds its target by path.
 */
#include "content/home/main_menu_templates.h"

#include <string>

#include "content/home/daily_reward_templates.h"
#include "content/home/gift_code_templates.h"
#include "content/home/home_hud_templates.h"
#include "content/home/home_widget_templates.h"
#include "content/home/profile_templates.h"
#include "content/home/rate_us_templates.h"
#include "content/home/referral_templates.h"
#include "content/home/shop_templates.h"
#include "content/home/story_templates.h"
#include "content/live_ops/leaderboard_templates.h"
#include "content/live_ops/test_event_templates.h"
#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "home/main_menu/exit_popup.h"
#include "home/main_menu/main_menu_controller.h"
#include "home/main_menu/main_menu_scroll_sync_controller.h"
#include "home/main_menu/menu_btn_controller.h"
#include "home/main_menu/menu_page_btn_view.h"
#include "home/play_entry/home_menu_core_game_player.h"
#include "home/play_entry/need_more_heart_popup_handler.h"
#include "home/play_entry/need_more_star_popup.h"
#include "home/settings/setting_tab_info_updater.h"
#include "online/phone_auth/phone_authenticate_button.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/vertical_layout_group.h"

namespace content {

namespace {

using namespace engine;
using namespace content::ui;
using home::MenuType;

// The three popups built here share this pair of keys, so a change alters them all.
constexpr const char* kJellyEnter = "JellyEnter";
constexpr const char* kJellyExit = "JellyExit";
constexpr const char* kSupportUrl = "https://support.kashi.example/";

// A page: one reference screen wide, as tall as the pager.
GameObject* PageRoot(GameObject& root) {
  auto* layout = root.AddComponent<LayoutElement>();
  layout->preferredWidth = 1080;
  layout->flexibleHeight = 1;
  // Children are placed from the centre, so the top edge is at 845; the play button's -315 gives
  // 845 + 315 = 1160 from the top.
  root.transform().sizeDelta = {1080, 1690};
  return &root;
}

Text* PageTitle(GameObject* page, const std::string& title) {
  GameObject* go = Child("Title", page, {0, 0}, {900, 140});
  RectTransform& t = go->transform();
  // Anchored to the top edge, the title stays 140 below it even if the page is laid out taller or
  // shorter than 1690. The position is set after the anchors because it is measured from them.
  t.anchorMin = t.anchorMax = {0.5f, 1};
  t.anchoredPosition = {0, -140};
  return AddText(go, title, 72, kTitleColor, "bold");
}

void BuildHomePage(GameObject& root) {
  GameObject* page = PageRoot(root);
  BuildHomeHud(page);

  // Where the play button always was on the screen (its centre 1160 pixels from the top).
  GameObject* play = Child("PlayButton", page, {0, -315}, {560, 190});
  // No sprite is set here; the image is handed to the player component along with the button.
  auto* image = play->AddComponent<Image>();
  auto* button = play->AddComponent<Button>();
  button->targetGraphic = image;
  GameObject* level = Child("LevelText", play, {0, 0}, {520, 110});
  Text* levelText = AddText(level, "", 72, Color::White(), "bold");
  Text* tagText = AddText(Child("LevelTagText", play, {0, -48}, {520, 60}), "", 40, Color::White(), "bold");
  auto* player = play->AddComponent<home::HomeMenuCoreGamePlayer>();
  player->playButton = button;
  player->buttonImage = image;
  player->buttonLevelDataText = levelText;
  player->buttonLevelTagText = tagText;
  // The rect goes along with the text because the two boxes share a strip: the level's runs from
  // -55 to 55 and the tag's from -78 to -18.
  player->levelTextDataRect = &level->transform();
  AddEventButtonBars(page);
  AddHomeShortcuts(page);
  AddRateUsShortcut(page);
  AddReferralShortcut(page);
  // Has to come last, since each path is looked up among the children made above. PlayButton is
  // made here and the Story and Setting shortcuts in AddHomeShortcuts; the other names must match
  // what their helpers create.
  AddPageAnimator(page, MenuType::Home,
                  {{"HomeHud", "MenuSlideFromRight"},
                   {"LuckyPlant", "MenuSlideFromLeft"},
                   {"PlayButton", "MenuPopIn"},
                   {"StoryShortcut", "MenuPopIn"},
                   {"SettingShortcut", "MenuPopIn"},
                   {"RateUsTarget", "MenuPopIn"}});
}

// Gives just the page frame and title; the leaderboard registration calls it first and then builds
// its own content on the same root.
void BuildTitledPage(GameObject& root, const std::string& title) {
  PageTitle(PageRoot(root), title);
}

void BuildSettingPage(GameObject& root) {
  GameObject* page = PageRoot(root);
  Text* title = PageTitle(page, "تنظیمات");
  // Lit while there are new referrals, as the Setting tab's dot is.
  GameObject* dot = Child("ReferralNotif", &title->gameObject(), {-160, 40}, {40, 40});
  AddImage(dot, "ui/button", Color::Hex(0xE8413A));
  auto* dotGroup = dot->AddComponent<CanvasGroup>();
  // Starts hidden. The group is passed to the info updater at the end, and the dot object itself
  // to AddReferralRow.
  dotGroup->alpha = 0;
  // The settings list scrolls up and down; a sideways drag on it turns the pager.
  GameObject* list = Child("SettingList", page, {0, -80}, {920, 1200});
  // The panel takes touches itself, so a drag that begins in a gap between rows still reaches the
  // scroll.
  AddImage(list, "ui/panel", Color{1, 1, 1, 0.55f})->raycastTarget = true;
  // Clips the rows to the list's 1200, as the content below is 1400 tall.
  list->AddComponent<RectMask2D>();
  GameObject* content = Child("Content", list, {0, 0}, {880, 0});
  RectTransform& ct = content->transform();
  ct.anchorMin = {0, 1};
  ct.anchorMax = {1, 1};
  ct.pivot = {0.5f, 1};
  // With the anchors stretched across the list, -40 is a difference: 920 - 40 = 880 wide. The
  // height is a fixed 1400 that doesn't follow the rows, and the top pivot makes it extend
  // downwards. The six rows with a stated height already take 780 before gaps, padding and the
  // referral part, so check this number when adding a row.
  ct.sizeDelta = {-40, 1400};
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->spacing = 30;
  // Rows keep their own height instead of sharing out what is left over, which is why each row
  // made here carries a LayoutElement with a preferred height.
  column->childForceExpandHeight = false;
  column->padding = {20, 20, 40, 40};
  auto* scroll = list->AddComponent<ScrollRect>();
  scroll->content = &content->transform();
  scroll->horizontal = false;
  auto* sync = list->AddComponent<home::MainMenuScrollSyncController>();
  sync->sourceScroll = scroll;

  GameObject* row = Child("AccountRow", content, {0, 0}, {840, 150});
  row->AddComponent<LayoutElement>()->preferredHeight = 150;
  LabelledButton account = AddButton("PhoneAuthenticateButton", row, {0, 0}, {520, 150}, "", true);
  // Added to the button's own object. The label was created empty, and the component receives it
  // together with a sprite for each of its two states.
  auto* accountButton = account.button->gameObject().AddComponent<online::PhoneAuthenticateButton>();
  accountButton->button = account.button;
  accountButton->buttonTitle = account.label;
  accountButton->activeSprite = TrySprite("ui/button");
  accountButton->deActiveSprite = TrySprite("ui/panel");
  // The column stacks children in the order they are added, so the place of these calls puts sound
  // and referral between the account and the id.
  AddSoundSwitches(content);
  AddReferralRow(content, dot);

  // The player's public id with its copy button, the version, and the support page.
  GameObject* idRow = Child("IdRow", content, {0, 0}, {840, 110});
  idRow->AddComponent<LayoutElement>()->preferredHeight = 110;
  Text* id = AddText(Child("Id", idRow, {90, 0}, {640, 80}), "", 38, kBodyColor);
  // Spans -415 to -245, which leaves 15 before the id text, whose box starts at 90 - 320 = -230.
  LabelledButton copy = AddButton("CopyButton", idRow, {-330, 0}, {170, 100}, "کپی", true);
  GameObject* versionRow = Child("VersionRow", content, {0, 0}, {840, 70});
  versionRow->AddComponent<LayoutElement>()->preferredHeight = 70;
  Text* version = AddText(Fill("Version", versionRow), "", 34, kBodyColor);
  GameObject* supportRow = Child("SupportRow", content, {0, 0}, {840, 150});
  supportRow->AddComponent<LayoutElement>()->preferredHeight = 150;
  LabelledButton support = AddButton("SupportButton", supportRow, {0, 0}, {520, 140}, "پشتیبانی", true);
  GameObject* giftRow = Child("GiftCodeRow", content, {0, 0}, {840, 150});
  giftRow->AddComponent<LayoutElement>()->preferredHeight = 150;
  LabelledButton gift = AddButton("GiftCodeButton", giftRow, {0, 0}, {520, 140}, "کد هدیه", true);
  // Added after the rows because it collects pointers from nearly all of them, the account button
  // and the title's dot included.
  auto* info = content->AddComponent<home::SettingTabInfoUpdater>();
  info->uniqueId = id;
  info->version = version;
  info->copyDeviceInfoButton = copy.button;
  info->supportButton = support.button;
  info->supportUrl = kSupportUrl;
  info->giftCodeButton = gift.button;
  info->phoneAuthenticateButton = accountButton;
  info->referralNotification = dotGroup;
}

// A tab: its icon lifts and grows and its label shows while its page is shown.
void BuildTab(GameObject& root, MenuType type, const std::string& icon, const std::string& label) {
  root.transform().sizeDelta = {100, 200};
  auto* hit = root.AddComponent<Image>();
  // An unseen image over the whole tab, so a press beside the icon or on the hidden label's place
  // still counts.
  hit->color = {1, 1, 1, 0};
  auto* button = root.AddComponent<Button>();
  button->targetGraphic = hit;
  auto* layout = root.AddComponent<LayoutElement>();
  // This width and the label's alpha of 0 start the tab in its unselected look; the view is given
  // both to change when its page is shown.
  layout->preferredWidth = home::MenuPageBtnView::InactiveWidth;

  GameObject* iconObject = Child("Icon", &root, {0, 25}, {110, 110});
  AddImage(iconObject, icon, Color::White(), ImageType::Simple);
  GameObject* labelObject = Child("Label", &root, {0, -62}, {220, 56});
  AddText(labelObject, label, 34, Color::White(), "bold");
  auto* labelGroup = labelObject->AddComponent<CanvasGroup>();
  labelGroup->alpha = 0;
  GameObject* dot = Child("Notif", &root, {40, 80}, {34, 34});
  AddImage(dot, "ui/button", Color::Hex(0xE8413A));
  // Unlike the label's group, this one keeps its default alpha here, so hiding or showing the dot
  // is up to the view that receives it.
  auto* dotGroup = dot->AddComponent<CanvasGroup>();

  auto* view = root.AddComponent<home::MenuPageBtnView>();
  view->content = &root.transform();
  view->menuType = type;
  view->layoutElement = layout;
  view->buttonIcon = &iconObject->transform();
  view->textCanvasGroup = labelGroup;
  view->notifCanvasGroup = dotGroup;
  // Must get the same type as the view, or the tab's look and its press would belong to different
  // pages.
  auto* controller = root.AddComponent<home::MenuBtnController>();
  controller->menuType = type;
  controller->button = button;
}

void BuildExitPopup(GameObject& root) {
  const Vec2 size{900, 700};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<home::ExitPopup>();
  // The popup gets the panel's rect, not the root's, so it works on the framed box rather than the
  // whole popup object.
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 230}, {700, 120}), "خروج از بازی", 64, kTitleColor, "bold");
  AddText(Child("Message", panel, {0, 40}, {780, 200}),
          "می‌خواهی از بازی بیرون بروی؟", 48, kBodyColor);
  // Right to left: staying, the answer that goes on, sits on the right.
  popup->closeButtons.emplace_back(
      AddButton("StayButton", panel, {200, -220}, {340, 150}, "می‌مانم").button);
  popup->exitButton = AddButton("ExitButton", panel, {-200, -220}, {340, 150}, "خروج", true).button;
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

void BuildNeedMoreHeartPopup(GameObject& root) {
  const Vec2 size{900, 860};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<home::NeedMoreHeartPopupHandler>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 300}, {760, 120}), "قلب کم داری!", 64, kTitleColor, "bold");
  AddImage(Child("Heart", panel, {0, 120}, {200, 200}), "hearts/heart", Color::White(), ImageType::Simple);
  // Centred on the same point as the heart and added after it, so the number is drawn over the
  // picture.
  popup->heartNumberText =
      AddText(Child("HeartCount", panel, {0, 120}, {200, 120}), "", 64, Color::White(), "bold");
  AddText(Child("Offer", panel, {0, -40}, {780, 100}), "همه‌ی قلب‌ها را پر کن", 46,
          kBodyColor);
  LabelledButton buy = AddButton("PurchaseButton", panel, {0, -230}, {480, 160}, "");
  popup->purchaseButton = buy.button;
  // Moves the price 50 left to clear the coin, which takes 65 to 155 of a button reaching 240
  // either side. The label starts empty, as the price is set through heartCostText.
  buy.label->gameObject().transform().anchoredPosition = {-50, 0};
  popup->heartCostText = buy.label;
  AddImage(Child("Coin", &buy.button->gameObject(), {110, 4}, {90, 90}), "rewards/coin", Color::White(),
           ImageType::Simple);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

void BuildNeedMoreStarPopup(GameObject& root) {
  const Vec2 size{900, 700};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<home::NeedMoreStarPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 230}, {700, 120}), "ستاره کم داری!", 64, kTitleColor, "bold");
  AddText(Child("Message", panel, {0, 40}, {780, 200}),
          "مرحله‌ی بعد را ببر و ستاره جمع کن", 48, kBodyColor);
  // Kept out of closeButtons, which here holds just the cross, so the popup can tell playing from
  // dismissing.
  popup->playGameButton = AddButton("PlayButton", panel, {0, -220}, {420, 150}, "بازی").button;
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

void RegisterMainMenuTemplates(Assets& assets) {
  assets.RegisterTemplate("MainMenu-HomePage", BuildHomePage);
  RegisterHomeHudTemplates(assets);
  RegisterDailyRewardTemplates(assets);
  RegisterProfileTemplates(assets);
  RegisterHomeWidgetTemplates(assets);
  RegisterGiftCodeTemplates(assets);
  RegisterRateUsTemplates(assets);
  RegisterReferralTemplates(assets);
  // Needs a lambda because two builders run in turn: the first sizes the root and adds the title,
  // the second fills the same root.
  assets.RegisterTemplate("MainMenu-LeaderboardPage", [](GameObject& r) {
    BuildTitledPage(r, "جدول امتیازها");
    BuildLeaderboardPage(&r);
  });
  assets.RegisterTemplate("MainMenu-SettingPage", BuildSettingPage);
  assets.RegisterTemplate("MainMenu-DecorationPage", BuildDecorationPage);
  RegisterShopTemplates(assets);
  struct Tab {
    const char* key;
    MenuType type;
    const char* icon;
    const char* label;
  };
  // Each row ties a tab's key to the page type it stands for. A new tab needs a row here and a
  // page template registered as well.
  static constexpr Tab kTabs[] = {
      {"MainMenu-HomeTab", MenuType::Home, "MenuTab-Home", "خانه"},
      {"MainMenu-LeaderboardTab", MenuType::Leaderboard, "MenuTab-Leaderboard", "رتبه‌ها"},
      {"MainMenu-SettingTab", MenuType::Setting, "MenuTab-Setting", "تنظیمات"},
      {"MainMenu-DecorationTab", MenuType::Decoration, "MenuTab-Decoration", "دکور"},
      {"MainMenu-ShopTab", MenuType::Shop, "MenuTab-Shop", "فروشگاه"},
  };
  // The row is captured by value, and its pointers are to string literals, so the stored builder
  // stays valid after this function returns.
  for (const Tab& tab : kTabs)
    assets.RegisterTemplate(tab.key, [tab](GameObject& r) { BuildTab(r, tab.type, tab.icon, tab.label); });
  // The popup keys come from constants in the home classes, so registration and those classes
  // share one spelling.
  assets.RegisterTemplate(home::MainMenuController::ExitPopupKey, BuildExitPopup);
  assets.RegisterTemplate(home::NeedMoreHeartPopupHandler::PopupKey, BuildNeedMoreHeartPopup);
  assets.RegisterTemplate(home::NeedMoreStarPopup::PopupKey, BuildNeedMoreStarPopup);
}

}  // namespace content
