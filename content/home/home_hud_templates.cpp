/*
 * Builds the home screen's counters and the lucky-plant popup, and provides the small builders
 * they share for reward grids, counter bars, progress bars and step texts. BuildHomeHud works
 * directly on a page it is given and hands the parts to one PlayerHomeDataUpdater. The popup, its
 * milestone rows and the flying icons are registered as templates to be created by key. These
 * builders lay out and connect objects, while the values shown come from the components.
 */
#include "content/home/home_hud_templates.h"

#include <string>

#include "content/core_game/bonus_counters.h"
#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "foundation/rewards/reward_display_grid.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "home/counters/player_home_data_updater.h"
#include "home/lucky_plant/lucky_plant_button_activator.h"
#include "home/lucky_plant/lucky_plant_milestone_button.h"
#include "home/lucky_plant/lucky_plant_pop_up_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/grid_layout_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/vertical_layout_group.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;
using home::PlayerHomeDataUpdater;

constexpr const char* kCoinSprite = "rewards/coin";
constexpr const char* kStarSprite = "tiles/Star";
constexpr const char* kLuckyPlantSprite = "tiles/Tree";
constexpr Color kBarGreen = Color::Hex(0x4CAF50);

// Shared by the flying star and the flying lucky plant, which differ just in their sprite.
void BuildIcon(GameObject& root, const char* sprite) {
  root.transform().sizeDelta = {80, 80};
  AddImage(&root, sprite, Color::White(), ImageType::Simple)->preserveAspect = true;
}

void BuildMilestoneRow(GameObject& root) {
  // The height comes from the popup manager's constant, so the built row and the manager agree on
  // it. It is set on the rectangle as well as the layout element, because the popup's column
  // leaves child heights alone.
  root.transform().sizeDelta = {860, home::LuckyPlantPopUpManager::kRowHeight};
  root.AddComponent<LayoutElement>()->preferredHeight = home::LuckyPlantPopUpManager::kRowHeight;
  AddImage(&root, "ui/panel");
  auto* row = root.AddComponent<home::LuckyPlantMilestoneButton>();

  GameObject* badge = Child("StepBadge", &root, {350, 0}, {120, 120});
  AddImage(badge, "ui/well");
  // Lies between the badge's well and its number, so showing it colours the badge green without
  // covering the count.
  GameObject* passed = Fill("StepCounterImage", badge);
  AddImage(passed, "ui/button", kBarGreen);
  row->StepCounterImage = passed;
  row->stepCount = AddText(Fill("StepCount", badge), "", 56, kTitleColor, "bold");

  row->rewardsParent = MakeRewardGrid(&root, {-60, 0}, {620, 230}, 1.f, 3);
  // Shares the centre of the reward grid and is created after it, so the tick appears on top of
  // the rewards.
  GameObject* tick = Child("Tick", &root, {-60, 0}, {200, 200});
  AddImage(tick, "MilestoneTick", Color::White(), ImageType::Simple)->preserveAspect = true;
  row->tickImage = tick;

  // Created last and stretched over the whole row, so it dims the badge, rewards and tick
  // together.
  GameObject* lock = Fill("LockOverlay", &root);
  AddImage(lock, "ui/panel", Color{0.25f, 0.2f, 0.15f, 0.55f});
  AddImage(Child("Lock", lock, {-60, 0}, {130, 130}), "Lock", Color::White(), ImageType::Simple)
      ->preserveAspect = true;
  row->lockOverlay = lock;
}

void BuildLuckyPlantPopUp(GameObject& root) {
  const Vec2 size{960, 1560};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<home::LuckyPlantPopUpManager>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = "JellyEnter";
  popup->exitAnimationKey = "JellyExit";
  AddText(Child("Title", panel, {0, 680}, {760, 110}), "گلدان شانس", 64, kTitleColor, "bold");

  GameObject* header = Child("Header", panel, {0, 500}, {880, 220});
  AddImage(Child("Icon", header, {370, 20}, {120, 120}), kLuckyPlantSprite, Color::White(), ImageType::Simple)
      ->preserveAspect = true;
  popup->luckyPlantSlider = MakeProgressBar(header, {120, 40}, {380, 56});
  // MakeStepTexts returns its two texts through these references, so they are stored in the popup
  // only after the call.
  Text* points = nullptr;
  Text* cost = nullptr;
  MakeStepTexts(header, {120, -30}, points, cost);
  popup->playerLuckyPlantNumberText = points;
  popup->stepNumberText = cost;
  popup->rewardDisplayGrid = MakeRewardGrid(header, {-300, 0}, {580, 230}, 0.55f, 3);

  GameObject* list = Child("Milestones", panel, {0, -150}, {900, 980});
  // Clips the rows to the 900 by 980 window; without it, scrolled rows would be drawn over the
  // header and the button.
  list->AddComponent<RectMask2D>();
  // Lets the faint background receive touches, so a drag that begins in a gap between rows still
  // reaches the scroll view.
  AddImage(list, "ui/panel", Color{1, 1, 1, 0.35f})->raycastTarget = true;
  GameObject* content = Child("Content", list, {0, 0}, {880, 0});
  RectTransform& ct = content->transform();
  // Stretched across the list's width and hung from its top edge, so added height extends
  // downwards. With these anchors the size is relative: -20 makes the content 900 - 20 = 880 wide.
  ct.anchorMin = {0, 1};
  ct.anchorMax = {1, 1};
  ct.pivot = {0.5f, 1};
  ct.sizeDelta = {-20, 0};
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->spacing = 20;
  column->childForceExpandHeight = false;
  // The column positions the rows but does not resize them, so each keeps the height from its
  // template.
  column->childControlHeight = false;
  column->padding = {10, 10, 10, 10};
  auto* scroll = list->AddComponent<ScrollRect>();
  scroll->content = &ct;
  scroll->horizontal = false;
  popup->scrollRect = scroll;
  // The scroll view, the popup's content and the parent of the milestones are one and the same
  // rectangle, so rows added to it are what scrolls.
  popup->content = &ct;
  popup->milestoneParent = &ct;

  // Both buttons go into closeButtons, so OK does nothing beyond what the cross does.
  popup->closeButtons.emplace_back(AddButton("OkButton", panel, {0, -705}, {380, 120}, "باشه").button);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

// Makes a grid that is both the layout and the parent of its rewards. Size and cells are given
// before scaling: three columns need 3 * 180 + 2 * 16 = 572, which fits a width of 580.
foundation::RewardDisplayGrid* MakeRewardGrid(GameObject* parent, Vec2 offset, Vec2 size, float scale,
                                              int columns) {
  GameObject* rewards = Child("Rewards", parent, offset, size);
  // Shrinks the finished grid as a whole, so the rewards keep their proportions. At 0.55, an area
  // of 580 by 230 covers 319 by 126.5.
  rewards->transform().localScale = {scale, scale, 1};
  auto* layout = rewards->AddComponent<GridLayoutGroup>();
  layout->cellSize = {180, 210};
  layout->spacing = {16, 16};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = columns;
  layout->childAlignment = TextAnchor::MiddleCenter;
  // The first reward goes to the right, in keeping with the right-to-left texts around it.
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  auto* grid = rewards->AddComponent<foundation::RewardDisplayGrid>();
  grid->rewardsParent = &rewards->transform();
  grid->gridLayoutGroup = layout;
  grid->textColor = kTitleColor;
  return grid;
}

// Returns the bar, the icon's transform and the count text, so the caller can connect them or add
// a button. The icon's object is named after the bar, for example "StarBarIcon".
CounterBar MakeCounterBar(const char* name, GameObject* parent, Vec2 offset, const char* sprite) {
  GameObject* bar = Child(name, parent, offset, {280, 104});
  // The background takes touches, which lets a caller turn the whole bar into a button.
  AddImage(bar, "ui/panel")->raycastTarget = true;
  GameObject* icon = Child(std::string(name) + "Icon", bar, {115, 0}, {96, 96});
  AddImage(icon, sprite, Color::White(), ImageType::Simple)->preserveAspect = true;
  Text* count = AddText(Child("Count", bar, {-20, 0}, {190, 80}), "۰", 50, kTitleColor, "bold");
  return {bar, &icon->transform(), count};
}

Slider* MakeProgressBar(GameObject* parent, Vec2 offset, Vec2 size) {
  // Fills from the right, matching the direction in which the step texts are read.
  return AddProgressBar(parent, offset, size, kBarGreen, Slider::Direction::RightToLeft);
}

void MakeStepTexts(GameObject* parent, Vec2 offset, Text*& points, Text*& cost) {
  // Points stand to the right of the slash and the cost to the left, so a right-to-left reader
  // sees points first. For an offset of x = 120, they are at 180, 120 and 60.
  points = AddText(Child("Points", parent, offset + Vec2{60, 0}, {110, 60}), "۰", 40, kTitleColor, "bold");
  AddText(Child("Slash", parent, offset, {30, 60}), "/", 40, kBodyColor);
  cost = AddText(Child("StepCost", parent, offset - Vec2{60, 0}, {110, 60}), "", 40, kBodyColor, "bold");
}

void BuildHomeHud(GameObject* page) {
  // The first row shares the top of the screen with the heart widget, which stands on its right.
  GameObject* hud = Child("HomeHud", page, {0, 725}, {1080, 120});
  // Collects the references to everything built below, including the lucky-plant parts that lie
  // outside the HUD object.
  auto* updater = hud->AddComponent<PlayerHomeDataUpdater>();

  // The second row: the avatar on the right, the lucky-plant bar beside it.
  const Vec2 avatarAt{430, -180};
  GameObject* profile = Child("Profile", hud, avatarAt, {170, 170});
  auto* hit = profile->AddComponent<Image>();
  // Fully transparent but still a touch target: the button needs a graphic to be hit, while the
  // pictures are separate objects above it.
  hit->color = {1, 1, 1, 0};
  auto* profileButton = profile->AddComponent<Button>();
  profileButton->targetGraphic = hit;
  updater->profileButton = profileButton;
  GameObject* avatar = Child("Avatar", hud, avatarAt, {160, 160});
  updater->profileRawImage = avatar->AddComponent<RawImage>();
  GameObject* frame = Child("Frame", hud, avatarAt, {160, 160});
  updater->frameRawImage = frame->AddComponent<RawImage>();
  // The pictures over the button let its taps through.
  updater->profileRawImage->raycastTarget = updater->frameRawImage->raycastTarget = false;

  CounterBar stars = MakeCounterBar("StarBar", hud, {-70, 0}, kStarSprite);
  updater->starBar = &stars.bar->transform();
  updater->starIcon = stars.icon;
  updater->starText = stars.count;
  CounterBar coins = MakeCounterBar("CoinBar", hud, {-370, 0}, kCoinSprite);
  updater->coinBar = &coins.bar->transform();
  updater->coinIcon = coins.icon;
  updater->coinText = coins.count;
  auto* coinButton = coins.bar->AddComponent<Button>();
  // Reuses the panel image that MakeCounterBar already put on the bar, so the whole bar responds.
  // The star bar gets no button.
  coinButton->targetGraphic = coins.bar->GetComponent<Image>();
  updater->coinButton = coinButton;
  // The plus at the bar's far end says where the coins come from.
  GameObject* plus = Child("Plus", coins.bar, {-100, 0}, {64, 64});
  // Moves the count from x = -20 to 10, away from the plus at the left end.
  coins.count->gameObject().transform().anchoredPosition = {10, 0};
  AddImage(plus, "ui/button");
  AddText(Fill("Label", plus), "+", 52, Color::White(), "bold");

  // A child of the page, not of the HUD, and handed over as luckyObject, so the group can be
  // switched as a whole without touching the counters.
  GameObject* lucky = Child("LuckyPlant", page, {-100, 545}, {840, 180});
  AddImage(lucky, "ui/panel")->raycastTarget = true;
  updater->luckyObject = lucky;
  auto* luckyButton = lucky->AddComponent<Button>();
  luckyButton->targetGraphic = lucky->GetComponent<Image>();
  updater->luckyPlantButton = luckyButton;
  GameObject* plantIcon = Child("LuckyPlantIcon", lucky, {350, 5}, {120, 120});
  AddImage(plantIcon, kLuckyPlantSprite, Color::White(), ImageType::Simple)->preserveAspect = true;
  updater->luckyPlanetIcon = &plantIcon->transform();
  updater->luckyPlantSlider = MakeProgressBar(lucky, {90, 30}, {340, 56});
  Text* points = nullptr;
  Text* cost = nullptr;
  MakeStepTexts(lucky, {90, -40}, points, cost);
  updater->playerLuckyPlantNumberText = points;
  updater->stepNumberText = cost;
  // Scaled down to 0.55 as in the popup's header, since unscaled cells of 210 would not fit the
  // group's height of 180.
  updater->rewardDisplayGrid = MakeRewardGrid(lucky, {-260, 0}, {580, 230}, 0.55f, 3);

  // Hangs just under the group: its centre at -120 and half-height of 30 put its top at -90, the
  // group's lower edge. As a child, it is hidden along with the group.
  GameObject* timer = Child("LuckyTimer", lucky, {90, -120}, {420, 60});
  AddImage(timer, "ui/well");
  auto* timerView = timer->AddComponent<foundation::PersianDigitalTimerView>();
  timerView->timerText = AddText(Fill("Text", timer), "", 36, kTitleColor, "bold");
  // On the page, not in the lucky-plant group: the cycle runs while the group is hidden too.
  page->AddComponent<home::LuckyPlantButtonActivator>()->timerView = timerView;
}

void RegisterHomeHudTemplates(Assets& assets) {
  // The flying coin belongs to the bonus pieces, which may already have been registered for the
  // core game, so they are added just when the coin is absent.
  if (!assets.HasTemplate(PlayerHomeDataUpdater::ShootingCoinKey)) RegisterBonusPieceTemplates(assets);
  // The lambda binds the sprite, because a template builder receives the root and nothing else.
  assets.RegisterTemplate(PlayerHomeDataUpdater::ShootingStarKey,
                          [](GameObject& root) { BuildIcon(root, kStarSprite); });
  assets.RegisterTemplate(PlayerHomeDataUpdater::ShootingLuckyPlantKey,
                          [](GameObject& root) { BuildIcon(root, kLuckyPlantSprite); });
  assets.RegisterTemplate(home::LuckyPlantPopUpManager::PopupKey, BuildLuckyPlantPopUp);
  assets.RegisterTemplate(home::LuckyPlantPopUpManager::MilestoneTemplateKey, BuildMilestoneRow);
}

}  // namespace content
