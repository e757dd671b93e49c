/*
 * Builds the daily reward calendar from four templates: the popup, two kinds of day cell and the
 * single reward. The popup supplies the parent for the cells, each cell supplies a row for its
 * rewards, and the components on them receive references to the parts they fill. The sizes depend
 * on each other, so the cell constants shape both the cells and the popup's grid.
 */
#include "content/home/daily_reward_templates.h"

#include "content/live_ops/event_template_kit.h"
#include "content/ui/ui_kit.h"
#include "home/daily_reward/daily_reward_item.h"
#include "home/daily_reward/daily_reward_item_collection.h"
#include "home/daily_reward/daily_reward_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/grid_layout_group.h"
#include "platform/engine/ui/horizontal_layout_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/text.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// Three of these with two gaps make 3 * 280 + 2 * 30 = 900, the width of the special cell, so a
// change to one width affects the other.
constexpr Vec2 kCell{280, 330};
constexpr Vec2 kSpecialCell{900, 300};
constexpr float kCellSpacing = 30;

void BuildItem(GameObject& root) {
  root.transform().sizeDelta = {84, 140};
  auto* layout = root.AddComponent<LayoutElement>();
  // The preferred size repeats the root's own size, so a layout group that reads it arrives at the
  // same 84 by 140.
  layout->preferredWidth = 84;
  layout->preferredHeight = 140;
  auto* item = root.AddComponent<home::DailyRewardItem>();
  item->iconImage =
      AddImage(Child("Icon", &root, {0, 22}, {84, 84}), "daily/Coins", Color::White(), ImageType::Simple);
  item->iconImage->preserveAspect = true;
  GameObject* ribbon = Child("Ribbon", &root, {0, -42}, {96, 38});
  item->ribbonImage = AddImage(ribbon, "daily/Ribbon-Normal", Color::White(), ImageType::Simple);
  // A child of the ribbon, so the number moves with it and is drawn over it.
  item->countText = AddText(Child("Count", ribbon, {0, 2}, {92, 34}), "", 26, Color::White(), "bold");
}

// A day's cell of `size` on `frame`: its day, its row of rewards and, hidden, the mark of today.
void BuildCell(GameObject& root, Vec2 size, const char* frame, float itemSpacing, Color dayColor) {
  // Positions are derived from the size, so both kinds of cell share this code: the day stands at
  // y = 123 in a cell 330 high and at y = 108 in one 300 high.
  root.transform().sizeDelta = size;
  auto* cell = root.AddComponent<home::DailyRewardItemCollection>();
  cell->frameImage = AddImage(&root, frame);
  cell->dayNumberText =
      AddText(Child("Day", &root, {0, size.y / 2 - 42}, {size.x - 40, 56}), "", 38, dayColor, "bold");
  // In a normal cell the row is 280 - 20 = 260 wide, exactly three rewards of 84 with two gaps of
  // 4.
  GameObject* items = Child("Items", &root, {0, -14}, {size.x - 20, 170});
  auto* row = items->AddComponent<HorizontalLayoutGroup>();
  row->spacing = itemSpacing;
  row->childAlignment = TextAnchor::MiddleCenter;
  // With expansion off, one or two rewards stay together in the middle instead of being spread
  // over the row.
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  row->reverseArrangement = true;  // the first reward on the right, where a Persian line starts
  cell->itemContainer = &items->transform();

  // Created after the day and the rewards, so it is drawn over them; the tag is its child and is
  // shown or hidden with it.
  GameObject* today = Fill("Today", &root);
  AddImage(today, "daily/Today");
  GameObject* tag = Child("TodayTag", today, {0, -size.y / 2 + 8}, {150, 50});
  AddImage(tag, "daily/Ribbon-Special", Color::White(), ImageType::Simple);
  AddText(Child("Label", tag, {0, 2}, {140, 44}), "امروز", 30, Color::White(), "bold");
  cell->preview = today;
}

void BuildNormalCell(GameObject& root) {
  BuildCell(root, kCell, "daily/Cell-Normal", 4, kTitleColor);
}

// The week's last day stands apart: the whole width under the other six, outside their grid.
void BuildSpecialCell(GameObject& root) {
  BuildCell(root, kSpecialCell, "daily/Cell-Special", 60, Color::White());
  RectTransform& t = root.transform();
  // Anchor and pivot are both at the bottom centre, so the cell rests on the lower edge of its
  // parent whatever its height.
  t.anchorMin = t.anchorMax = {0.5f, 0};
  t.pivot = {0.5f, 0};
  t.anchoredPosition = {0, 0};
  // Without this the grid would treat the cell as one more day and force it to the normal cell
  // size.
  root.AddComponent<LayoutElement>()->ignoreLayout = true;
}

void BuildPopup(GameObject& root) {
  const Vec2 size{980, 1560};
  GameObject* panel = nullptr;
  // Fills in `panel`, so it has to run before anything is placed on the panel.
  auto* popup = AddEventPopup<home::DailyRewardPopup>(root, size, panel);
  AddText(Child("Title", panel, {0, 680}, {760, 110}), "جایزه‌ی روزانه", 66, kTitleColor,
          "bold");
  AddText(Child("Subtitle", panel, {0, 595}, {820, 64}), "هر روز سر بزن و جایزه بگیر!", 40, kBodyColor);

  // Two rows of normal cells with one gap: 2 * 330 + 30 = 690. Another gap and the special cell
  // bring the Days area to 1020.
  const float gridHeight = 2 * kCell.y + kCellSpacing;
  GameObject* days =
      Child("Days", panel, {0, 30}, {kSpecialCell.x, gridHeight + kCellSpacing + kSpecialCell.y});
  auto* grid = days->AddComponent<GridLayoutGroup>();
  grid->cellSize = kCell;
  grid->spacing = {kCellSpacing, kCellSpacing};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  // Days run from right to left, three to a row, so six normal cells fill exactly the two rows
  // allowed for above.
  grid->startCorner = GridLayoutGroup::Corner::UpperRight;
  grid->childAlignment = TextAnchor::UpperCenter;
  popup->itemsParent = &days->transform();

  // The claim button is registered as a close button just like the cross, so both take the same
  // path in the popup.
  popup->closeButtons.emplace_back(AddButton("ClaimButton", panel, {0, -665}, {420, 140}, "دریافت").button);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

void RegisterDailyRewardTemplates(Assets& assets) {
  // The keys come from the home classes themselves, so the names registered here match the ones
  // those classes declare.
  assets.RegisterTemplate(home::DailyRewardPopup::PopupKey, BuildPopup);
  assets.RegisterTemplate(home::DailyRewardItemCollection::NormalTemplateKey, BuildNormalCell);
  assets.RegisterTemplate(home::DailyRewardItemCollection::SpecialTemplateKey, BuildSpecialCell);
  assets.RegisterTemplate(home::DailyRewardItem::TemplateKey, BuildItem);
}

}  // namespace content
