/*
 * Builds the win streak's home button and its three popups: the main one, the reward and the offer
 * of another chance after a loss. The main popup stacks three sections in one panel, for starting,
 * finding opponents and following the path, each with its own component. Those components point
 * back to the popup and the popup points to them, so either side can reach the other. Racer makes
 * the player figures used throughout, and PathPoint is the shared source of positions along the
 * path.
 */
#include "content/live_ops/win_streak_templates.h"

#include <string>

#include "content/live_ops/event_template_kit.h"
#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "live_ops/win_streak/win_streak_hud_button.h"
#include "live_ops/win_streak/win_streak_lose_block_popup.h"
#include "live_ops/win_streak/win_streak_player_profile.h"
#include "live_ops/win_streak/win_streak_popup.h"
#include "live_ops/win_streak/win_streak_reward_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace content {

namespace {

using namespace engine;
using namespace content::ui;

constexpr const char* kJellyEnter = "JellyEnter";
constexpr const char* kJellyExit = "JellyExit";

// A racer: a round picture inside its frame.
live_ops::WinStreakPlayerProfile* Racer(const std::string& name, GameObject* parent, Vec2 offset,
                                        float size) {
  FramedAvatar figure = AddFramedAvatar(name, parent, offset, size);
  auto* profile = figure.root->AddComponent<live_ops::WinStreakPlayerProfile>();
  profile->avatarImage = figure.avatar;
  profile->avatarFrameImage = figure.frame;
  return profile;
}

void BuildRewardPopup(GameObject& root) {
  const Vec2 size{900, 1000};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<live_ops::WinStreakRewardPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 380}, {760, 120}), "قهرمان شدی!", 68, kTitleColor, "bold");
  // The winner is shown with the same kind of figure as in the race, only larger, at 260.
  popup->playerProfile = Racer("PlayerProfile", panel, {0, 170}, 260);
  AddImage(Child("CoinIcon", panel, {110, -40}, {110, 110}), "rewards/coin", Color::White(),
           ImageType::Simple);
  popup->coinAmountText =
      AddText(Child("CoinAmount", panel, {-60, -40}, {260, 110}), "", 72, kTitleColor, "bold");
  popup->userAmountText = AddText(Child("UserAmount", panel, {0, -190}, {780, 140}), "", 44, kBodyColor);
  // Claiming and the cross are in one list of close buttons, so this builder makes no difference
  // between them.
  popup->closeButtons.emplace_back(AddButton("ClaimButton", panel, {0, -370}, {400, 150}, "دریافت").button);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

// Where step k of the path lies in the main section; the configuration's step positions follow it.
Vec2 PathPoint(int k) {
  // Each step goes 150 right and 140 up. Step 0 is at (-375, -450) and step 5 at (375, 250), so
  // the path is centred from side to side.
  return {-375.f + 150.f * k, -450.f + 140.f * k};
}

void BuildButton(GameObject& root) {
  EventButtonParts parts = AddEventButton(root, Color::Hex(0xE8663D), "tiles/Star", "پیروزی پیاپی");
  auto* hud = root.AddComponent<live_ops::WinStreakHudButton>();
  hud->button = parts.button;
  hud->timerView = parts.timerView;
}

void BuildStartSection(GameObject* section, live_ops::WinStreakPopup* popup, Vec2 size) {
  // The component sits on the section rather than the popup's root, because BuildMainPopup later
  // fetches it from there.
  auto* start = section->AddComponent<live_ops::WinStreakStartPopup>();
  start->winStreakPopup = popup;
  AddText(Child("Title", section, {0, 600}, {800, 120}), "پیروزی پیاپی", 72, kTitleColor, "bold");
  start->startTimerView = AddEventTimer(section, {0, 480});
  AddImage(Child("Icon", section, {0, 250}, {300, 300}), "tiles/Star", Color::White(), ImageType::Simple);
  // The text promises a streak of five, which must agree with the number of stones laid in
  // BuildMainSection.
  AddText(Child("Rules", section, {0, -10}, {820, 200}),
          "۵ مرحله پشت سر هم ببر و جایزه را با برنده‌های دیگر قسمت کن. یک باخت، مسابقه را تمام "
          "می‌کند.",
          44, kBodyColor);
  AddText(Child("WinsLabel", section, {0, -190}, {600, 70}), "قهرمانی‌های امروز", 40,
          kBodyColor);
  start->maxEventWin =
      AddText(Child("MaxEventWin", section, {0, -270}, {400, 90}), "", 60, kTitleColor, "bold");
  start->startButton = AddButton("StartButton", section, {0, -480}, {440, 160}, "شروع").button;
  start->closeButtons.emplace_back(CloseCross(section, size));
}

// Takes no size because it adds no cross: the continue button is the only button in this section.
void BuildMatchMakingSection(GameObject* section, live_ops::WinStreakPopup* popup) {
  auto* match = section->AddComponent<live_ops::WinStreakMatchMakingPopup>();
  match->winStreakPopup = popup;
  match->scaleUp = 0.45f;
  match->scaleDuration = 0.12f;
  AddText(Child("Title", section, {0, 600}, {800, 120}), "در جستجوی رقیب‌ها...", 64,
          kTitleColor, "bold");
  match->userCounter =
      AddText(Child("UserCounter", section, {0, 470}, {500, 100}), "", 64, kTitleColor, "bold");
  const int columns = 4;
  // One player and twelve bots, the same number of bots as the main section shows. Index 0 is the
  // player, so bot names start at 1.
  for (int i = 0; i < 13; ++i) {
    // Fills four columns row by row; the whole-number division must happen before the cast to give
    // the row. Figure 6 is in column 2 of row 1, at (125, 60), and figure 12 is alone in row 3, at
    // (-375, -380).
    const Vec2 at{-375.f + 250.f * static_cast<float>(i % columns),
                  280.f - 220.f * static_cast<float>(i / columns)};
    live_ops::WinStreakPlayerProfile* figure =
        Racer(i ? "Bot" + std::to_string(i) : "Player", section, at, 480);
    // Built at 480 and shown at 0.35, a figure measures 168, which leaves space between columns
    // 250 apart and rows 220 apart. Any animation of the scale has to start from this value, not
    // from 1.
    figure->transform().localScale = {0.35f, 0.35f, 0.35f};
    if (i)
      match->botProfiles.emplace_back(figure);
    else
      match->playerProfile = figure;
  }
  match->continueButton = AddButton("ContinueButton", section, {0, -600}, {440, 160}, "ادامه").button;
}

void BuildMainSection(GameObject* section, live_ops::WinStreakPopup* popup, Vec2 size) {
  auto* main = section->AddComponent<live_ops::WinStreakMainPopup>();
  main->winStreakPopup = popup;
  main->jumpPower = 60;
  main->duration = 0.12f;
  AddText(Child("Title", section, {0, 600}, {800, 120}), "پیروزی پیاپی", 72, kTitleColor, "bold");
  main->startTimerView = AddEventTimer(section, {0, 490});
  AddText(Child("PlayersLabel", section, {-250, 400}, {360, 60}), "بازیکن‌ها", 38, kBodyColor);
  main->playerCounter =
      AddText(Child("PlayerCounter", section, {-250, 330}, {360, 80}), "", 54, kTitleColor, "bold");
  AddText(Child("StepsLabel", section, {250, 400}, {360, 60}), "مرحله", 38, kBodyColor);
  main->stepCounter =
      AddText(Child("StepCounter", section, {250, 330}, {360, 80}), "", 54, kTitleColor, "bold");
  // Six stones for five steps: number 0 is where everyone starts and number 5, in gold, is the
  // goal. The 5 is repeated in the colour test, so change both.
  for (int k = 0; k <= 5; ++k) {
    // The stone is centred 70 below its path point and is 60 high, so its top is 40 below. A
    // figure of 70 centred on the point reaches 35 down and appears to stand on it.
    GameObject* stone = Child("Step" + std::to_string(k), section, PathPoint(k) + Vec2{0, -70}, {150, 60});
    AddImage(stone, "ui/well", k == 5 ? Color::Hex(0xF2C94C) : Color::Hex(0xC8A26B));
    AddText(Fill("Number", stone), std::to_string(k), 34, Color::White(), "bold");
  }
  // A bare marker with no image; it exists to give the component step 0 as a transform.
  GameObject* start = Child("StartPoint", section, PathPoint(0), {10, 10});
  main->startPoint = &start->transform();
  // Twelve simulated players around the player, who stands in front.
  for (int i = 0; i < 12; ++i) {
    // Three rows of four around step 0, with the rows 30 apart and lower ones later. Bot index 5
    // is in column 1 of row 1, at (-20, 40) from the point. The spacing is less than the figure's
    // 70, so they overlap as a crowd.
    const Vec2 at = PathPoint(0) +
                    Vec2{-60.f + 40.f * static_cast<float>(i % 4), 70.f - 30.f * static_cast<float>(i / 4)};
    main->botProfiles.emplace_back(Racer("Bot" + std::to_string(i + 1), section, at, 70));
  }
  // Made after the bots, larger than they are and 20 below their lowest row, which sets the player
  // apart from the crowd.
  main->playerProfile = Racer("Player", section, PathPoint(0) + Vec2{20, -10}, 96);
  for (int i = 0; i < 3; ++i) {
    live_ops::WinStreakPlayerProfile* failed =
        Racer("Failed" + std::to_string(i + 1), section, PathPoint(0), 70);
    // Three spare figures wait hidden at the start point, separate from the twelve bots, and are
    // reached through failedProfiles.
    failed->gameObject().SetActive(false);
    main->failedProfiles.emplace_back(failed);
  }
  // A single pointer here, while the start section keeps a list of close buttons.
  main->closeButton = CloseCross(section, size);
}

void BuildMainPopup(GameObject& root) {
  const Vec2 size{1000, 1500};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<live_ops::WinStreakPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  // All three sections fill the same panel, so just one should be active at a time.
  GameObject* start = Fill("StartSection", panel);
  GameObject* match = Fill("MatchMakingSection", panel);
  GameObject* main = Fill("MainSection", panel);
  BuildStartSection(start, popup, size);
  BuildMatchMakingSection(match, popup);
  BuildMainSection(main, popup, size);
  // The section builders return nothing, so their components are fetched from the section objects.
  // This has to follow the three calls above, which add them.
  popup->winStreakStartPopup = start->GetComponent<live_ops::WinStreakStartPopup>();
  popup->matchMakingPopup = match->GetComponent<live_ops::WinStreakMatchMakingPopup>();
  popup->winStreakMainPopup = main->GetComponent<live_ops::WinStreakMainPopup>();
  // Hidden only after they are built and linked, which leaves the start section as the one showing
  // first.
  match->SetActive(false);
  main->SetActive(false);
}

void BuildLoseBlockPopup(GameObject& root) {
  const Vec2 size{900, 1000};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<live_ops::WinStreakLoseBlockPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 390}, {760, 120}), "پیروزی پیاپی در خطره!", 64, kTitleColor, "bold");
  AddImage(Child("Icon", panel, {0, 230}, {170, 170}), "tiles/Star", Color::White(), ImageType::Simple);
  AddText(Child("Message", panel, {0, 80}, {780, 130}), "یه فرصت دیگه بگیر تا از مسابقه بیرون نیفتی!", 44,
          kBodyColor);
  // Shifted 60 to the right to leave room for the shop button: the wallet starts at -150 and the
  // button ends at -200.
  GameObject* wallet = Child("Wallet", panel, {60, -50}, {420, 100});
  AddImage(wallet, "ui/panel", Color::Hex(0xF3E6CC));
  AddImage(Child("CoinIcon", wallet, {150, 0}, {80, 80}), "tiles/Coin", Color::White(), ImageType::Simple);
  popup->coinText = AddText(Child("CoinText", wallet, {-40, 0}, {260, 90}), "", 52, kTitleColor, "bold");
  LabelledButton shop = AddButton("ShopButton", panel, {-260, -50}, {120, 110}, "+");
  shop.label->fontSize = 70;
  popup->shopButton = shop.button;
  LabelledButton purchase = AddButton("PurchaseButton", panel, {-200, -250}, {380, 170}, "");
  // The label moves right to make room for the coin, whose right edge is at -85. Both use 6 as
  // their height, so price and coin stay on one line.
  purchase.label->transform().anchoredPosition = {40, 6};
  AddImage(Child("CoinIcon", &purchase.button->gameObject(), {-120, 6}, {70, 70}), "tiles/Coin",
           Color::White(), ImageType::Simple);
  // The button's own label doubles as the price text, which is why it is created empty.
  popup->costText = purchase.label;
  popup->purchaseButton = purchase.button;
  popup->adButton = AddButton("AdButton", panel, {200, -250}, {380, 170}, "ویدیو ببین", true).button;
  popup->closeButtons.emplace_back(CloseCross(panel, size));
  // Giving up and the cross share the list and so count equally as closing, while buying and
  // watching the video have their own fields.
  popup->closeButtons.emplace_back(
      AddButton("GiveUpButton", panel, {0, -410}, {360, 110}, "نه، ممنون", true).button);
}

}  // namespace

// The reward popup's key comes from its class; the other three names are written out here and must
// match the names used to ask for them.
void RegisterWinStreakTemplates(Assets& assets) {
  assets.RegisterTemplate("WinStreakButton", BuildButton);
  assets.RegisterTemplate("WinStreakPopup", BuildMainPopup);
  assets.RegisterTemplate("WinStreakLoseBlockPopup", BuildLoseBlockPopup);
  assets.RegisterTemplate(live_ops::WinStreakRewardPopup::kPopupKey, BuildRewardPopup);
}

}  // namespace content
