/*
 * Builds two sizes of reward cell and the popup in which rewards are claimed. The popup holds a
 * RewardDisplayGrid, whose layout places cells in rows of three, and BuildCell makes both cell
 * sizes from one set of proportions. Cells start at zero scale, so one placed without the grid's
 * grow-in would stay invisible.
 */
#include "content/rewards/reward_templates.h"

#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/rewards/reward_display_grid.h"
#include "foundation/rewards/reward_view.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/grid_layout_group.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// Used for the cell and for the grid's cellSize, which have to agree.
constexpr Vec2 kCellSize{250, 290};

// A cell starts at nothing and grows in when the grid shows it.
void BuildCell(GameObject& root, Vec2 size, const char* back, int valueSize) {
  root.transform().sizeDelta = size;
  root.transform().localScale = {0, 0, 1};
  auto* view = root.AddComponent<foundation::RewardView>();
  view->rewardBack = AddImage(Fill("RewardBack", &root), back);
  // The grid sets the picture for the reward it shows.
  auto* icon =
      Child("Icon", &root, {0, size.y * 0.12f}, {size.x * 0.62f, size.x * 0.62f})->AddComponent<Image>();
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  view->image = icon;
  // Placed by share of the cell: at 250 by 290 the text's top edge is at -58 and the icon's bottom
  // at about -43, so they stay apart. The 180 by 210 cell keeps a gap too.
  view->value = AddText(Child("Value", &root, {0, -size.y * 0.33f}, {size.x - 20, size.y * 0.26f}), "",
                        valueSize, kTitleColor, "bold");
}

void BuildBaseReward(GameObject& root) {
  BuildCell(root, kCellSize, "ui/panel", 50);
}
void BuildBaseReward2(GameObject& root) {
  BuildCell(root, {180, 210}, "ui/button", 38);
}

// Sets up its own frame, laid out as in PopupFrame but with a slightly darker shade, 0.65 against
// 0.6.
void BuildClaimReward(GameObject& root) {
  MakeScreenCanvas(root, kPopupSortingOrder);
  auto* shade = Fill("Dim", &root)->AddComponent<Image>();
  shade->color = {0, 0, 0, 0.65f};
  const Vec2 size{960, 1180};
  GameObject* panel = Child("Panel", &root, {0, 0}, size);
  AddImage(panel, "ui/panel")->raycastTarget = true;

  auto* popup = root.AddComponent<foundation::ClaimRewardPopup>();
  popup->rectTransform = &panel->transform();
  popup->mainTransform = &panel->transform();
  popup->enterAnimationKey = "JellyEnter";
  popup->exitAnimationKey = "JellyExit";

  GameObject* title = Child("Title", panel, {0, size.y / 2 - 130}, {1080, 140});
  popup->title = &title->transform();
  popup->titleText =
      AddText(Fill("TitleText", title), "جایزه‌ات رو بگیر!", 68, kTitleColor, "bold");

  GameObject* rewards = Child("Rewards", panel, {0, 40}, {1080, 640});
  popup->rewardsRectTransform = &rewards->transform();
  auto* layout = rewards->AddComponent<GridLayoutGroup>();
  layout->cellSize = kCellSize;
  layout->spacing = {30, 30};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Three columns take 3 * 250 + 2 * 30 = 810 of the 1080 width. Two rows take 610 of the 640
  // height, so a third would spill out of the area.
  layout->constraintCount = 3;
  layout->childAlignment = TextAnchor::MiddleCenter;
  // Right to left: the first reward stands on the right.
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  // The popup's field holds the transform, whereas the grid's field of the same name below holds
  // the layout component.
  popup->gridLayoutGroup = &rewards->transform();
  auto* grid = rewards->AddComponent<foundation::RewardDisplayGrid>();
  grid->rewardsParent = &rewards->transform();
  grid->gridLayoutGroup = layout;
  grid->textColor = kTitleColor;
  popup->rewardDisplayGrid = grid;

  // Claiming and the cross are both plain close buttons here, so the popup treats them alike.
  popup->closeButtons.emplace_back(
      AddButton("ClaimButton", panel, {0, -size.y / 2 + 140}, {420, 150}, "دریافت").button);
  LabelledButton cross =
      AddButton("CloseButton", panel, {-size.x / 2 + 70, size.y / 2 - 70}, {104, 104}, "×", true);
  cross.label->fontSize = 64;
  popup->closeButtons.emplace_back(cross.button);
}

}  // namespace

// The cell keys are spelled out here, so code that asks for a cell must use exactly these strings.
void RegisterRewardTemplates(Assets& assets) {
  assets.RegisterTemplate("Base-Reward", BuildBaseReward);
  assets.RegisterTemplate("Base-Reward2", BuildBaseReward2);
  assets.RegisterTemplate(foundation::ClaimRewardPopup::PopupKey, BuildClaimReward);
}

}  // namespace content
