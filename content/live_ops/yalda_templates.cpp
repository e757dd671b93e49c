/*
 * Builds the object trees for the Yalda event's button, ranking row, event popup and info popup,
 * and points the fields of the live_ops components at the parts. BuildEventPopup makes the panel
 * and three tab roots, and the tab builders store their component in the popup; the main tab also
 * embeds the ranking from BuildYaldaLeaderboardTab. Texts created empty get no words here, so
 * their pointers are handed to the components. Objects are kept switched off while components are
 * added, because one that wakes early would find its fields unset.
 */
#include "content/live_ops/yalda_templates.h"

#include <string>

#include "content/live_ops/event_template_kit.h"
#include "content/live_ops/leaderboard_templates.h"
#include "content/live_ops/yalda_authenticate_template.h"
#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "foundation/utils/localization_utils.h"
#include "live_ops/yalda/yalda_authenticate_popup.h"
#include "live_ops/yalda/yalda_event_menu_button.h"
#include "live_ops/yalda/yalda_event_popup.h"
#include "live_ops/yalda/yalda_info_popup.h"
#include "live_ops/yalda/yalda_leaderboard_tab.h"
#include "live_ops/yalda/yalda_main_popup.h"
#include "live_ops/yalda/yalda_result_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/media/particle_system.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

constexpr const char* kCurrencyTitle = "انار";
constexpr const char* kEventTitle = "جشنواره یلدا";
constexpr const char* kPomegranate = "tiles/Pomegranate";
constexpr Color kPlate = Color::Hex(0x9E2F45);
// Positions count from the panel's centre, so x runs from -500 to 500 and y from -850 to 850.
constexpr Vec2 kPanelSize{1000, 1700};
constexpr int kResultSlots = 5;
// The greeting: three bursts across the top of the popup, one after another.
constexpr float kConfettiX[] = {-300, 300, 0};
constexpr int kConfettiStartDelay = 300;
// Three entries, as many as kConfettiX has. The two go into separate lists of the popup, so change
// their lengths together.
constexpr int kConfettiPauses[] = {250, 250, 250};

void BuildButton(GameObject& root) {
  EventButtonPlate plate = AddEventButtonPlate(root, kPlate, kPomegranate, "یلدا");
  // Its caption says how the check went, so it wraps rather than spill over the plate.
  plate.time->fontSize = 26;
  auto* button = root.AddComponent<live_ops::YaldaEventMenuButton>();
  button->timerText = plate.time;
  // The component gets both the caption and the button of the plate, so it can rewrite the one and
  // listen to the other.
  button->button = plate.button;
  // The one-line notice shows over the home screen, below the bar.
  button->notifParent = &Child("NotifParent", &root, {-330, -170}, {600, 100})->transform();
}

void BuildRow(GameObject& root) {
  BuildScoreRow(root, kCurrencyTitle);
}

// Shared by the main and results tabs. At 640 wide the title spans x -320 to 320, which clears the
// close cross on the left (-482 to -378) and the info button on the right (378 to 482).
Text* Title(GameObject* tab, const std::string& text) {
  return AddText(Child("Title", tab, {0, kPanelSize.y / 2 - 90}, {640, 90}), text, 54, kTitleColor, "bold");
}

// Expects `tab` to be switched off already, since the component goes on first and its fields are
// filled line by line after that.
void BuildMainTab(GameObject* tab, live_ops::YaldaEventPopup* popup) {
  auto* main = tab->AddComponent<live_ops::YaldaMainPopup>();
  popup->mainPopup = main;
  Title(tab, kEventTitle);
  main->closeButton = CloseCross(tab, kPanelSize);
  LabelledButton info =
      AddButton("InfoButton", tab, {kPanelSize.x / 2 - 70, kPanelSize.y / 2 - 70}, {104, 104}, "؟", true);
  info.label->fontSize = 58;
  main->infoButton = info.button;

  // The ranking, scaled to leave room below it for the next level.
  GameObject* ranking = Child("Leaderboard", tab, {0, 170}, {1000, 1400});
  // Scaling turns 1000 by 1400 into 740 by 1036. Centred on y 170 it reaches down to -348, just
  // above the reward line, whose top edge is at -375.
  ranking->transform().localScale = {0.74f, 0.74f, 1};
  // The ranking's own active flag is on, so the builder switches it on again when done; it still
  // sleeps, because the main tab above it is off.
  BuildYaldaLeaderboardTab(ranking);
  // Has the same centre as the ranking and is added after it, so the notice lies over the list.
  main->miniLoading = Child("MiniLoading", tab, {0, 170}, {520, 110});
  AddImage(main->miniLoading.Get(), "ui/well", kNightBlue);
  AddText(Fill("Text", main->miniLoading.Get()), "در حال بارگذاری...", 40, Color::White(), "bold");

  GameObject* reward = Child("LevelReward", tab, {0, -420}, {420, 90});
  AddImage(Child("Icon", reward, {130, 0}, {84, 84}), kPomegranate, Color::White(), ImageType::Simple);
  main->levelCurrency = AddText(Child("Text", reward, {-40, 0}, {260, 84}), "", 46, kTitleColor, "bold");
  // The caption is empty because it is set through startLevelButtonTitle; the button and its label
  // are therefore stored separately.
  LabelledButton play = AddButton("StartLevelButton", tab, {0, -550}, {460, 140}, "");
  play.label->fontSize = 52;
  main->startLevelButton = play.button;
  main->startLevelButtonTitle = play.label;

  // The title spans x -220 to 220 and the 240 wide buttons at -340 and 340 begin exactly there, so
  // widening one of the three makes them overlap.
  main->referralTitle =
      AddText(Child("ReferralTitle", tab, {0, -720}, {440, 130}), "", 32, kBodyColor, "bold");
  main->openShopButton = AddButton("OpenShopButton", tab, {-340, -720}, {240, 110}, "فروشگاه", true).button;
  main->openReferralButton =
      AddButton("OpenReferralButton", tab, {340, -720}, {240, 110}, "دعوت", true).button;
}

void BuildResultTab(GameObject* tab, live_ops::YaldaEventPopup* popup) {
  auto* results = tab->AddComponent<live_ops::YaldaResultPopup>();
  popup->yaldaResultPopup = results;
  // The std::string is needed for the join: two plain character pointers can't be added.
  Title(tab, "برندگان " + std::string(kEventTitle));
  results->closeButton = CloseCross(tab, kPanelSize);
  // Slot centres fall at y 520, 260, 0, -260 and -520. With a height of 230 that leaves 30 between
  // slots, and a larger kResultSlots would soon run off the panel's bottom edge at -850.
  for (int i = 0; i < kResultSlots; ++i) {
    const std::string rank = std::to_string(i + 1);
    GameObject* slot = Child("Result" + rank, tab, {0, 520 - 260.f * static_cast<float>(i)}, {860, 230});
    AddImage(slot, "ui/panel", i == 0 ? Color::Hex(0xF6C453) : Color::Hex(0xF3E6CC));
    AddText(Child("Rank", slot, {360, 0}, {100, 100}), foundation::LocalizationUtils::ToPersianNumbers(rank),
            64, kTitleColor, "bold");
    FramedAvatar avatar = AddFramedAvatar("Profile", slot, {200, 0}, 190);
    auto* profile = slot->AddComponent<live_ops::YaldaResultProfile>();
    profile->avatarImage = avatar.avatar;
    profile->frameImage = avatar.frame;
    profile->userName = AddText(Child("UserName", slot, {-160, 0}, {480, 100}), "", 44, kTitleColor, "bold");
    // Pushed in rank order, so resultProfiles[0] is the gold slot "Result1" and index i stands for
    // rank i + 1.
    results->resultProfiles.push_back(profile);
    // Shown once a result fills it.
    slot->SetActive(false);
  }
}

void BuildEventPopup(GameObject& root) {
  GameObject* panel = nullptr;
  // AddEventPopup takes `panel` by reference and sets it; the tabs below hang on it, so this call
  // has to come first.
  auto* popup = AddEventPopup<live_ops::YaldaEventPopup>(root, kPanelSize, panel);
  // The tabs wake when they are first shown, so the ranking starts the event only once it is seen.
  GameObject* verification = Fill("AuthenticateTab", panel);
  popup->authenticatePopup = BuildYaldaAuthenticateTab(verification, kPanelSize);
  GameObject* main = Fill("MainTab", panel);
  // Switched off before BuildMainTab adds the component; the results tab does the same below.
  main->SetActive(false);
  BuildMainTab(main, popup);
  GameObject* results = Fill("ResultTab", panel);
  results->SetActive(false);
  BuildResultTab(results, popup);

  // Built while the popup is asleep, so the effects wait, hidden, for the greeting.
  const bool active = root.activeSelf();
  root.SetActive(false);
  for (size_t i = 0; i < std::size(kConfettiX); ++i) {
    GameObject* holder = Child("Confetti" + std::to_string(i + 1), &root, {kConfettiX[i], 560}, {0, 0});
    GameObject* effect = Instantiate("Effects/PartyConfetti", holder);
    // The effect must have its ParticleSystem on the top object, because the pointer is used
    // straight away.
    auto* particles = effect->GetComponent<platform::ParticleSystem>();
    // Must be cleared before the root is switched on again, or the burst could play as soon as it
    // wakes instead of when the greeting starts it.
    particles->playOnAwake = false;
    effect->SetActive(false);
    popup->confettiParticle.push_back(particles);
  }
  popup->startDelay = kConfettiStartDelay;
  popup->pauseDelay.assign(std::begin(kConfettiPauses), std::end(kConfettiPauses));
  // Puts back the state the root came with rather than forcing it on, so a root handed over asleep
  // stays asleep.
  root.SetActive(active);
}

void BuildInfoPopup(GameObject& root) {
  const Vec2 size{900, 760};
  GameObject* panel = nullptr;
  auto* popup = AddEventPopup<live_ops::YaldaInfoPopup>(root, size, panel);
  popup->closeButton = CloseCross(panel, size);
  AddText(Child("Title", panel, {0, 280}, {600, 90}), kEventTitle, 54, kTitleColor, "bold");
  AddImage(Child("Icon", panel, {0, 120}, {170, 170}), kPomegranate, Color::White(), ImageType::Simple);
  // The adjacent literals join into one string, so each piece needs its own trailing space where a
  // word ends.
  AddText(Child("Text", panel, {0, -60}, {780, 170}),
          "مرحله‌های یلدا را ببر، انار جمع کن و در جدول امتیازات "
          "بالا "
          "برو!",
          38, kBodyColor);
  popup->referralTitle =
      AddText(Child("ReferralTitle", panel, {0, -240}, {780, 90}), "", 42, kTitleColor, "bold");
}

}  // namespace

live_ops::YaldaLeaderboardTab* BuildYaldaLeaderboardTab(GameObject* root) {
  // Built inactive so the tab's fields are wired before it wakes and starts its count-down.
  const bool active = root->activeSelf();
  root->SetActive(false);
  auto* tab = root->AddComponent<live_ops::YaldaLeaderboardTab>();
  GameObject* caption = Child("Timer", root, {0, 620}, {420, 70});
  AddImage(caption, "ui/well", Color::Hex(0x3A1640));
  tab->timerText = AddText(Child("Text", caption, {0, 0}, {400, 60}), "", 38, Color::White(), "bold");
  tab->content = ScoreList(root, {0, 40}, 1060);
  // Left empty here; the tab receives the holder and the player's row goes under it.
  GameObject* mine = Child("MyUserHolder", root, {0, -600}, {900, 170});
  tab->myUserHolder = mine;
  root->SetActive(active);
  return tab;
}

// Hands over builder functions, not finished objects. The row and popup keys come from the
// components' own constants, so changing a key there changes it here as well.
void RegisterYaldaTemplates(Assets& assets) {
  assets.RegisterTemplate("YaldaEventButton", BuildButton);
  assets.RegisterTemplate(live_ops::YaldaLeaderboardTab::RowKey, BuildRow);
  assets.RegisterTemplate(live_ops::YaldaEventPopup::PopupKey, BuildEventPopup);
  assets.RegisterTemplate(live_ops::YaldaEventPopup::InfoPopupKey, BuildInfoPopup);
}

}  // namespace content
