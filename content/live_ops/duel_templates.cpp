/*
 * Builds the duel's screens as object trees: the home-screen button, the main popup, the reward
 * item listed under its chest, and two flag popups. Registration ties the builders to string keys.
 * The main popup is put together in layers on one panel: first the search tab with both fighters
 * and the action buttons, then the score bars, the result tab and the chest, so later parts lie
 * over earlier ones. The controller is created early because the helpers fill in its fields, and
 * the finder tab and the popup point to each other.
 */
#include "content/live_ops/duel_templates.h"

#include <string>

#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "live_ops/duel/duel_bar_ui.h"
#include "live_ops/duel/duel_hud_button_handler.h"
#include "live_ops/duel/duel_main_popup.h"
#include "live_ops/duel/duel_reward.h"
#include "live_ops/duel/flag_popups.h"
#include "live_ops/duel/opponent_finder_tab_handler.h"
#include "live_ops/duel/result_tab_handler.h"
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

constexpr const char* kJellyEnter = "JellyEnter";
constexpr const char* kJellyExit = "JellyExit";
// Used both to register the item's template and to fill the popup's `rewardItemTemplate`, so the
// two keys can't drift apart.
constexpr const char* kRewardItem = "DuelRewardItem";
constexpr Color kRed = Color::Hex(0xE0524A);
constexpr Color kBlue = Color::Hex(0x3F8EDB);
// The frame and the close cross both take this size; a different value in one of them would
// misplace the cross against the panel.
constexpr Vec2 kPopupSize{1000, 1500};
// Distance of a fighter from the panel's centre line: the player stands at +250 and the opponent
// at -250. At 250 across they cover x 125 to 375 on their side, leaving a gap of 250 for the
// swords, which are 150 wide.
constexpr float kFighterX = 250;
constexpr float kFighterY = 300;
constexpr float kFighterSize = 250;

Image* Picture(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size,
               const std::string& sprite) {
  return AddImage(Child(name, parent, offset, size), sprite, Color::White(), ImageType::Simple);
}

// An image without a sprite, filled with one colour. It is no raycast target, so taps on it go to
// whatever lies below.
Image* Flat(GameObject* go, Color color) {
  auto* image = go->AddComponent<Image>();
  image->color = color;
  image->raycastTarget = false;
  return image;
}

void BuildButton(GameObject& root) {
  root.transform().sizeDelta = {200, 220};
  auto* layout = root.AddComponent<LayoutElement>();
  // The preferred size repeats `sizeDelta`, because a layout group reads its children's size from
  // the layout element.
  layout->preferredWidth = 200;
  layout->preferredHeight = 220;
  Image* plate = AddImage(&root, "ui/button", Color::Hex(0x3F6FD8));
  // The plate has to accept raycasts, as it is the graphic through which the button is tapped.
  plate->raycastTarget = true;
  auto* button = root.AddComponent<Button>();
  button->targetGraphic = plate;
  Picture("Icon", &root, {0, 40}, {110, 110}, "duel/swords");
  AddText(Child("Label", &root, {0, -18}, {190, 44}), "دوئل", 30, Color::White(), "bold");
  Text* time = AddText(Child("Timer", &root, {0, -72}, {190, 50}), "", 30, Color::White(), "bold");
  auto* timer = root.AddComponent<foundation::PersianDigitalTimerView>();
  timer->timerText = time;
  // The dot sits on the plate's top right corner: it spans x 56 to 100 and y 70 to 114, so it ends
  // flush with the plate's right edge at 100 and stands 4 above its top at 110.
  GameObject* dot = Child("NotifIcon", &root, {78, 92}, {44, 44});
  Flat(dot, kRed);
  auto* hud = root.AddComponent<live_ops::DuelHudButtonHandler>();
  hud->button = button;
  hud->timerView = timer;
  hud->NotifIcon = dot;
}

void BuildRewardItem(GameObject& root) {
  root.transform().sizeDelta = {150, 180};
  auto* layout = root.AddComponent<LayoutElement>();
  // The chest's row is 660 wide with a spacing of 20, so four items fit exactly: 4 * 150 + 3 * 20
  // = 660. A wider item means fewer per row.
  layout->preferredWidth = 150;
  layout->preferredHeight = 180;
  AddImage(&root, "RewardBack");
  auto* item = root.AddComponent<live_ops::DuelReward>();
  item->Icon = Picture("Icon", &root, {0, 20}, {110, 110}, "rewards/coin");
  item->Amount = AddText(Child("Amount", &root, {0, -62}, {140, 50}), "", 34, kTitleColor, "bold");
}

// A fighter: the avatar (greyed when it loses), its frame, and under it the name and the points.
GameObject* Fighter(const std::string& name, GameObject* parent, float x, Image** avatar, Image** frame) {
  // The frame fills the figure and is added after the avatar, so it lies over the picture's edge.
  // Both images come back through the out parameters, which are overwritten without being read.
  GameObject* figure = Child(name, parent, {x, kFighterY}, {kFighterSize, kFighterSize});
  *avatar = AddImage(figure, "Avatar-01", Color::White(), ImageType::Simple);
  *frame = AddImage(Fill("Frame", figure), "Frame-01", Color::White(), ImageType::Simple);
  return figure;
}

void BuildChest(GameObject* panel, live_ops::DuelMainPopup* popup) {
  LabelledButton chest = AddButton("Chest", panel, {380, 560}, {150, 150}, "", true);
  Picture("Icon", &chest.button->gameObject(), {0, 4}, {110, 110}, "duel/chest");
  popup->Chest = chest.button;
  // The list spans y 265 to 495 and so overlaps the fighters, whose top is at 425. That is why the
  // chest is built after the search tab.
  GameObject* list = Child("ChestPopUp", panel, {40, 380}, {700, 230});
  AddImage(list, "ui/panel", Color::Hex(0xF9F1DE));
  AddText(Child("Title", list, {0, 80}, {660, 50}), "جایزه‌ی برنده", 34, kTitleColor, "bold");
  GameObject* row = Child("Rewards", list, {0, -25}, {660, 180});
  auto* layout = row->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 20;
  layout->childAlignment = TextAnchor::MiddleCenter;
  // Without forced expansion the items keep their preferred size and sit together in the middle,
  // instead of being spread over the row.
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  popup->ChestPopUp = list;
  popup->rewardItemTemplate = kRewardItem;
  popup->rewardPopUpParent = &row->transform();
}

void BuildBar(GameObject* panel, live_ops::DuelMainPopup* popup) {
  GameObject* border = Child("BarBorder", panel, {0, -20}, {840, 80});
  AddImage(border, "ui/well", kNightBlue);
  GameObject* bars = Child("Bars", panel, {0, -20}, {800, 44});
  // Anchor and pivot share the same x, so a bar is pinned by its outer edge: with 0 it starts at
  // the left end of the 800 wide holder, with 1 at the right end. Both begin 400 wide and meet in
  // the middle, and a change of width moves just the inner edge.
  auto side = [bars](const char* name, float anchor, Color color) {
    GameObject* part = Child(name, bars, {0, 0}, {400, 44});
    RectTransform& t = part->transform();
    t.anchorMin = t.anchorMax = {anchor, 0.5f};
    t.pivot = {anchor, 0.5f};
    t.anchoredPosition = {0, 0};
    Flat(part, color);
    return &t;
  };
  auto* bar = bars->AddComponent<live_ops::DuelBarUI>();
  // The bot on the left, the player on the right: a line read from right to left starts with the player.
  bar->redBar = side("RedBar", 0, kRed);
  bar->blueBar = side("BlueBar", 1, kBlue);
  popup->Bars = bars;
  popup->BarBorder = border;
  popup->duelBarUI = bar;
}

// Over the lower half of the popup, play button included, once the duel is decided.
void BuildResultTab(GameObject* panel, live_ops::DuelMainPopup* popup) {
  // Spans y -570 to -130, which covers the hourglass and the find and play buttons but leaves the
  // bars and the rules line visible.
  GameObject* tab = Child("ResultTab", panel, {0, -350}, {860, 440});
  auto* result = tab->AddComponent<live_ops::ResultTabHandler>();
  // Both pages fill the whole tab, so just one of them may be active when the tab is shown. The
  // page background takes raycasts to keep taps from reaching the play button beneath it.
  auto page = [tab](const char* name, Color color, const char* title, const char* text) {
    GameObject* page = Fill(name, tab);
    AddImage(page, "ui/panel", color)->raycastTarget = true;
    AddText(Child("Title", page, {0, 120}, {800, 100}), title, 60, kTitleColor, "bold");
    AddText(Child("Text", page, {0, 40}, {800, 60}), text, 38, kBodyColor);
    return page;
  };
  GameObject* win =
      page("WinTab", Color::Hex(0xE4F4D8), "تو بردی!", "جایزه‌ی دوئل مال توست.");
  result->WinCloseButton = AddButton("WinCloseButton", win, {0, -110}, {440, 150}, "دریافت جایزه").button;
  GameObject* lose =
      page("LoseTab", Color::Hex(0xF3DEDA), "این بار رقیب برد", "دوئل بعدی را تو می‌بری!");
  result->LoseCloseButton = AddButton("LoseCloseButton", lose, {0, -110}, {440, 150}, "باشه", true).button;
  result->winTab = win;
  result->loseTab = lose;
  // Hides both pages at once through their parent; the pages' own active flags are left as they
  // are.
  tab->SetActive(false);
  popup->resultTabHandler = result;
}

void BuildMainPopup(GameObject& root) {
  // The panel holds the visible content while the controller goes on the root. `rectTransform`
  // points to the panel, so the enter and exit animations have the panel to move and not the root.
  GameObject* panel = PopupFrame(root, kPopupSize);
  auto* popup = root.AddComponent<live_ops::DuelMainPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  popup->positionOffset = 40;
  AddText(Child("Title", panel, {0, 640}, {600, 110}), "دوئل", 76, kTitleColor, "bold");
  GameObject* timerBox = Child("Timer", panel, {0, 530}, {420, 70});
  AddImage(timerBox, "ui/well", kNightBlue);
  auto* timer = timerBox->AddComponent<foundation::PersianDigitalTimerView>();
  timer->timerText = AddText(Fill("Text", timerBox), "", 38, Color::White(), "bold");
  popup->timerView = timer;

  // The search tab: the empty slot where the decoys cycle, under the opponent, who is shown once found.
  GameObject* tab = Fill("OpponentFinderTab", panel);
  auto* finder = tab->AddComponent<live_ops::OpponentFinderTabHandler>();
  finder->duelMainPopup = popup;
  // Same centre and size as the opponent's figure, which is added later to the same tab and so
  // covers the slot once it is active.
  GameObject* slot = Child("SearchSlot", tab, {-kFighterX, kFighterY}, {kFighterSize, kFighterSize});
  finder->opponentAvatarImage = AddImage(slot, "ui/well", Color::White(), ImageType::Simple);
  finder->opponentFrameImage = Picture("DecoyFrame", slot, {0, 0}, {kFighterSize, kFighterSize}, "Frame-01");
  Picture("Swords", tab, {0, kFighterY}, {150, 150}, "duel/swords");
  // One pair of variables serves both fighters. The player's images must be stored in the popup
  // before the second `Fighter` call overwrites the pair, or both sides would point to the
  // opponent's pictures.
  Image* avatar = nullptr;
  Image* frame = nullptr;
  GameObject* player = Fighter("PlayerFighter", tab, kFighterX, &avatar, &frame);
  popup->playerAvatarImage = avatar;
  popup->playerFrameImage = frame;
  GameObject* opponent = Fighter("OpponentFighter", tab, -kFighterX, &avatar, &frame);
  popup->opponentAvatarImage = avatar;
  popup->opponentFrameImage = frame;
  opponent->SetActive(false);
  finder->PlayerFighter = player;
  finder->OpponentFighter = opponent;
  Text* name = AddText(Child("PlayerName", tab, {kFighterX, 130}, {420, 60}), "", 36, kTitleColor, "bold");
  name->direction = TextDirection::AsGiven;  // the popup orders the player's name itself
  popup->playerName = name;
  // The bot's name is stored reordered; reordering it again gives the plain text.
  popup->botName = AddText(Child("BotName", tab, {-kFighterX, 130}, {420, 60}), "", 36, kTitleColor, "bold");
  popup->playerScore = AddText(Child("PlayerScore", tab, {kFighterX, 70}, {300, 60}), "", 44, kBlue, "bold");
  popup->botScore = AddText(Child("BotScore", tab, {-kFighterX, 70}, {300, 60}), "", 44, kRed, "bold");
  AddText(Child("Rules", tab, {0, -100}, {860, 56}), "برد اول ۱۰ امتیاز، برد دوم ۳ و بعد از آن ۱", 34,
          kBodyColor);
  GameObject* hourglass = Child("SandWatch", tab, {0, -250}, {420, 120});
  Picture("Icon", hourglass, {-150, 0}, {100, 100}, "duel/hourglass");
  AddText(Child("Text", hourglass, {50, 0}, {300, 80}), "دوئل در جریان است", 34, kBodyColor);
  // Starts hidden; the popup gets the whole group, so the icon and the text are switched together.
  hourglass->SetActive(false);
  popup->sandWatchTimer = hourglass;
  LabelledButton find = AddButton("FindOpponentButton", tab, {0, -480}, {480, 150}, "پیدا کردن رقیب");
  finder->FindOpponentButton = find.button;
  // Takes the same rectangle as the find button, so the two are alternatives: find starts visible
  // and play hidden.
  LabelledButton play = AddButton("PlayButton", tab, {0, -480}, {480, 150}, "بازی");
  play.button->gameObject().SetActive(false);
  popup->PlayButton = play.button;
  popup->PlayButoonText = play.label;
  // The finder holds the play button as an object and the popup holds it as a button with its
  // label. Both refer to the same child, so replacing it means updating all three fields.
  finder->PlayGame = &play.button->gameObject();
  popup->FinderTabHandler = finder;

  // These go on the panel after the search tab, which fills it, so that they lie on top of the
  // tab.
  BuildBar(panel, popup);
  BuildResultTab(panel, popup);
  BuildChest(panel, popup);
  Button* close = CloseCross(panel, kPopupSize);
  popup->closeButtons.emplace_back(close);
  // One cross is given to both the popup and the finder, so a tap on it can concern either of
  // them.
  finder->CloseOpponentFinderPanelButton = close;
}

// The flag hangs from the top of the screen; taps reach the level through it.
void BuildFlagStartPopUp(GameObject& root) {
  // This popup has a bare canvas in place of `PopupFrame`, with no panel frame around the flag.
  MakeScreenCanvas(root, kPopupSortingOrder);
  auto* popup = root.AddComponent<live_ops::FlagStartPopUp>();
  GameObject* flag = Child("Flag", &root, {0, 0}, {620, 560});
  RectTransform& t = flag->transform();
  // Anchored to the middle of the screen's top edge with the pivot at the flag's own bottom, so y
  // 0 puts the whole 560 high flag out of sight and a y of -560 would show it in full.
  t.anchorMin = t.anchorMax = {0.5f, 1};
  t.pivot = {0.5f, 0};
  t.anchoredPosition = {0, 0};  // just above the screen; the slide brings it down
  AddImage(flag, "ui/panel", Color::Hex(0x3F6FD8));
  Picture("FlagIcon", flag, {-200, 150}, {150, 150}, "duel/flag");
  // The three titles lie on the same spot and start hidden, so exactly one should be turned on for
  // the attempt at hand.
  auto title = [flag](const char* name, const char* text) {
    GameObject* line = Child(name, flag, {40, 150}, {460, 90});
    AddText(line, text, 40, Color::White(), "bold");
    line->SetActive(false);
    return line;
  };
  popup->titleFirstTry = title("TitleFirstTry", "برد در اولین تلاش");
  popup->titleSecondTry = title("TitleSecondTry", "برد در دومین تلاش");
  popup->titleThirdTry = title("TitleThirdTry", "برد در تلاش‌های بعدی");
  popup->scoreCount =
      AddText(Child("ScoreCount", flag, {0, -20}, {400, 180}), "", 130, Color::White(), "bold");
  AddText(Child("Points", flag, {0, -170}, {560, 70}), "امتیاز دوئل برای این مرحله", 34, Color::White());
  // The popup gets the flag's transform, not the root's, as the part that slides.
  popup->flagStartPopUp = &t;
}

void BuildFlagWinPopUp(GameObject& root) {
  const Vec2 size{860, 820};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<live_ops::FlagWinPopUp>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 300}, {760, 110}), "امتیاز دوئل گرفتی!", 60, kTitleColor, "bold");
  Picture("FlagImage", panel, {0, 100}, {240, 240}, "duel/flag");
  AddText(Child("FlagNumber", panel, {0, -90}, {760, 100}), "این برد در دوئل حساب شد.", 42, kBodyColor);
  // Both buttons go into the same list, so continuing and closing are the same action to this
  // popup.
  popup->closeButtons.emplace_back(AddButton("ContinueButton", panel, {0, -280}, {400, 150}, "ادامه").button);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

// The keys are how the templates are looked up, so renaming one here also means renaming it
// wherever it is requested.
void RegisterDuelTemplates(Assets& assets) {
  assets.RegisterTemplate("DuelButton", BuildButton);
  assets.RegisterTemplate("DuelPopup", BuildMainPopup);
  assets.RegisterTemplate(kRewardItem, BuildRewardItem);
  assets.RegisterTemplate("FlagStartPopUp", BuildFlagStartPopUp);
  assets.RegisterTemplate("FlagWinPopUp", BuildFlagWinPopUp);
}

}  // namespace content
