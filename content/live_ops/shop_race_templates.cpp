/*
 * Builds the shop race's home button and its two-section popup as trees of UI objects, and stores
 * pointers to the parts that change on a component at the root. BuildPopup makes the frame and the
 * handler first, then passes the handler to the start and main section builders, which each fill
 * in their own share of its fields. Changing texts start blank and state-dependent parts start
 * hidden. RegisterShopRaceTemplates only hands the two root builders to Assets under their names.
 */
#include "content/live_ops/shop_race_templates.h"

#include <string>

#include "content/live_ops/event_template_kit.h"
#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "live_ops/shop_race/shop_race_button.h"
#include "live_ops/shop_race/shop_race_popup_handler.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace content {

namespace {

using namespace engine;
using namespace content::ui;

constexpr const char* kJellyEnter = "JellyEnter";
constexpr const char* kJellyExit = "JellyExit";
constexpr Color kRaceOrange = Color::Hex(0xF39C33);
constexpr Color kGold = Color::Hex(0xF2C94C);
constexpr Color kPlayerBar = Color::Hex(0x4CAF50);
constexpr Color kBotBar = Color::Hex(0x4F8FE0);
constexpr float kPillarHeight = 520;
constexpr float kPillarGap = 175;

// The component and AddEventButton share one root: the kit makes the button, timer and caption,
// and this adds the race's own progress parts around them.
void BuildButton(GameObject& root) {
  EventButtonParts parts = AddEventButton(root, Color::Hex(0x2E86C1), "RaceChest-Gold", "مسابقه");
  auto* race = root.AddComponent<live_ops::ShopRaceButton>();
  race->button = parts.button;
  race->timerView = parts.timerView;
  race->buttonTextMeshPro = parts.caption;
  race->progressBar = AddProgressBar(&root, {0, -43}, {180, 24}, kPlayerBar, Slider::Direction::RightToLeft);
  // Sits at the same offset as the progress bar and is a little larger, 190 by 30 against 180 by
  // 24, so it covers the bar when shown. It starts hidden; move or resize the two together.
  GameObject* complete = Child("CompleteBar", &root, {0, -43}, {190, 30});
  AddImage(complete, "ui/well", kGold);
  AddText(Fill("Text", complete), "★", 24, Color::White(), "bold");
  complete->SetActive(false);
  race->completeBar = complete;
  GameObject* tab = Child("ProgressTab", &root, {64, 96}, {76, 56});
  AddImage(tab, "ui/button", kRaceOrange);
  race->progressNumber = AddText(Fill("Number", tab), "۰", 34, Color::White(), "bold");
  // The number inside is hidden along with its tab, so progressNumber can hold a text that is not
  // on screen.
  tab->SetActive(false);
  race->progressTab = tab;
}

// A racer's pillar: the bar rising from the floor, its head on top, the medal, and the picture and the
// name below.
live_ops::ShopRacePillar Pillar(const std::string& name, GameObject* parent, float x, Color bar) {
  live_ops::ShopRacePillar pillar;
  // Offsets are from the column's centre. With a height of 520 the bar is centred at 80 and runs
  // from -180 to 340, the head sits at 390, the avatar at -300 and the name at -390. The extra 320
  // of column height makes room for what lies above and below the bar.
  GameObject* column = Child(name, parent, {x, -60}, {160, kPillarHeight + 320});
  Slider* slider = AddProgressBar(column, {0, 80}, {110, kPillarHeight}, bar, Slider::Direction::BottomToTop);
  pillar.slider = slider;
  GameObject* head = Child("PilarHead", column, {0, 80 + kPillarHeight / 2 + 50}, {110, 90});
  AddImage(head, "RaceCrown", Color::White(), ImageType::Simple);
  head->SetActive(false);
  pillar.pilarHead = head;
  FramedAvatar avatar = AddFramedAvatar("Avatar", column, {0, -kPillarHeight / 2 - 40}, 130);
  pillar.avatarImage = avatar.avatar;
  pillar.avatarFrameImage = avatar.frame;
  // Centred 48 to the right and 50 above the avatar's centre, so it overlaps the picture's upper
  // right corner.
  GameObject* medal = Child("Medal", column, {48, -kPillarHeight / 2 + 10}, {62, 72});
  AddImage(medal, "LeaderboardMedal-1", Color::White(), ImageType::Simple);
  medal->SetActive(false);
  pillar.medal = medal;
  Text* label =
      AddText(Child("Name", column, {0, -kPillarHeight / 2 - 130}, {172, 50}), "", 26, kTitleColor, "bold");
  // One line that shrinks to fit: a long name must stay within 172, because the next pillar's
  // label starts only 175 further on. maxSize keeps short names from growing past 26.
  label->wrap = false;
  label->bestFit = true;
  label->maxSize = 26;
  pillar.name = label;
  return pillar;
}

// The handler must exist already, since this writes straight into its fields. Nothing here touches
// the main section's fields except the shared levelNumbers list.
void BuildStartSection(GameObject* section, live_ops::ShopRacePopupHandler* popup, Vec2 size) {
  popup->startTitle = AddText(Child("Title", section, {0, 600}, {800, 120}), "", 72, kTitleColor, "bold");
  popup->startTimerView = AddEventTimer(section, {0, 480});
  AddImage(Child("Chest", section, {0, 230}, {320, 320}), "RaceChest-Gold", Color::White(),
           ImageType::Simple);
  AddText(Child("Rules", section, {0, -20}, {820, 160}),
          "با چهار رقیب مسابقه بده! اولین نفری باش که امروز به هدف می‌رسد و جایزه را "
          "ببر.",
          44, kBodyColor);
  GameObject* target = Child("Target", section, {0, -200}, {560, 110});
  AddImage(target, "ui/panel", Color::Hex(0xF3E6CC));
  AddText(Child("Label", target, {80, 0}, {380, 90}), "مرحله برای بردن:", 42, kBodyColor);
  // levelNumbers collects the target's label from both sections, this one first and the main
  // section's second, so the same number can be written in both places.
  popup->levelNumbers.emplace_back(
      AddText(Child("LevelNumber", target, {-190, 0}, {140, 90}), "", 60, kTitleColor, "bold"));
  popup->startButton = AddButton("StartButton", section, {0, -430}, {440, 160}, "شروع").button;
  popup->closeButtonsOfStartPopup.emplace_back(CloseCross(section, size));
}

void BuildMainSection(GameObject* section, live_ops::ShopRacePopupHandler* popup, Vec2 size) {
  popup->mainTitle = AddText(Child("Title", section, {0, 640}, {800, 110}), "", 68, kTitleColor, "bold");
  popup->mainTimerView = AddEventTimer(section, {-250, 520});
  // Narrowed to share one row with the chest and the goal: at 380 wide and centred on -250 it ends
  // at -60, just before the chest's left edge at -35.
  popup->mainTimerView->gameObject().transform().sizeDelta = {380, 70};
  GameObject* goal = Child("Goal", section, {300, 520}, {260, 80});
  AddImage(goal, "ui/panel", Color::Hex(0xF3E6CC));
  AddText(Child("Label", goal, {40, 0}, {170, 70}), "هدف:", 40, kBodyColor);
  popup->levelNumbers.emplace_back(
      AddText(Child("LevelNumber", goal, {-75, 0}, {90, 70}), "", 52, kTitleColor, "bold"));
  GameObject* chest = Child("Chest", section, {30, 520}, {130, 130});
  popup->mainChest = AddImage(chest, "RaceChest-Gold", Color::White(), ImageType::Simple);
  // The five pillars run from right to left, 175 apart: the player at 350, then the bots at 175,
  // 0, -175 and -350. The outer two mirror each other, so a new gap keeps the row centred, but a
  // new bot count needs a new first position.
  const float first = 2 * kPillarGap;
  popup->playerPillar = Pillar("PlayerPillar", section, first, kPlayerBar);
  for (int k = 0; k < 4; ++k)
    popup->botPillars[static_cast<size_t>(k)] =
        Pillar("BotPillar" + std::to_string(k + 1), section, first - kPillarGap * static_cast<float>(k + 1),
               kBotBar);
  popup->closeButtonsOfMainPopup.emplace_back(CloseCross(section, size));
}

void BuildPopup(GameObject& root) {
  const Vec2 size{1000, 1500};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<live_ops::ShopRacePopupHandler>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  GameObject* start = Fill("StartSection", panel);
  GameObject* main = Fill("MainSection", panel);
  BuildStartSection(start, popup, size);
  BuildMainSection(main, popup, size);
  popup->startSection = start;
  popup->mainSection = main;
  // The popup opens on the start section. Both sections fill the same panel, so leaving this one
  // active would show them on top of each other.
  main->SetActive(false);
}

}  // namespace

void RegisterShopRaceTemplates(Assets& assets) {
  assets.RegisterTemplate("ShopRaceButton", BuildButton);
  assets.RegisterTemplate("ShopRacePopup", BuildPopup);
}

}  // namespace content
