/*
 * Builds one cell of the calendar: the day's label, then one item per reward in stored order, and
 * lets the popup switch today's mark on or off afterwards.
 */
#include "home/daily_reward/daily_reward_item_collection.h"

#include "foundation/utils/localization_utils.h"
#include "home/daily_reward/daily_reward_item.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace home {

void DailyRewardItemCollection::Setup(const DailyRewardModel& dailyRewardModel, int dayNumber) {
  // Index 0 reads as day 1 and index 6 as day 7.
  if (engine::Text* text = dayNumberText.Get())
    text->text = "روز " + foundation::LocalizationUtils::ToPersianNumbers(std::to_string(dayNumber + 1));
  CreateItems(dailyRewardModel);
}

// Items are added and none are removed, so this is meant to run once per cell. Without a container
// they go under the cell itself.
void DailyRewardItemCollection::CreateItems(const DailyRewardModel& dailyRewardModel) {
  engine::RectTransform* container = itemContainer.Get();
  engine::GameObject* under = container ? &container->gameObject() : &gameObject();
  for (const auto& [sprites, reward] : dailyRewardModel.rewardModels) {
    engine::GameObject* item = engine::Instantiate(DailyRewardItem::TemplateKey, under);
    if (auto* view = item->GetComponent<DailyRewardItem>())
      view->Setup(sprites, reward, dailyRewardModel.IsSpecial);
  }
}

void DailyRewardItemCollection::ToggleItem(std::shared_ptr<engine::Sprite> frameSprite, bool activate) {
  if (frameSprite)
    if (engine::Image* frame = frameImage.Get()) frame->sprite = std::move(frameSprite);
  if (engine::GameObject* mark = preview.Get()) mark->SetActive(activate);
}

// The mark's own active flag is the only record of today; a cell without a mark is never today.
bool DailyRewardItemCollection::IsToday() const {
  const engine::GameObject* mark = preview.Get();
  return mark && mark->activeSelf();
}

}  // namespace home
