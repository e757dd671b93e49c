/*
 * Fills the view of one reward: its two pictures are loaded by texture key, its count is written
 * in Persian digits after an "x", and its size follows from whether the day is special.
 */
#include "home/daily_reward/daily_reward_item.h"

#include "foundation/utils/localization_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace home {
namespace {

// A fetched calendar may name a picture this build lacks: the template's picture stays then.
void ShowSprite(engine::Image* image, const std::string& key) {
  if (!image || key.empty()) return;
  try {
    // The sprite is assigned only once Load has returned, so a load that throws leaves the image
    // as it was.
    image->sprite = engine::World::Current().assets().Load<engine::Sprite>(key);
  } catch (const engine::AssetError& e) {
    engine::Debug::LogWarning(std::string("DailyRewardItem: ") + e.what());
  }
}

}  // namespace

void DailyRewardItem::Setup(const DailyRewardSprites& dailyRewardSprites,
                            const foundation::ClaimRewardModel& claimRewardModel, bool isSpecial) {
  ShowSprite(iconImage.Get(), dailyRewardSprites.icon);
  ShowSprite(ribbonImage.Get(), dailyRewardSprites.ribbon);
  if (engine::Text* count = countText.Get())
    count->text =
        "x" + foundation::LocalizationUtils::ToPersianNumbers(std::to_string(claimRewardModel.value));
  ResizeIcon(claimRewardModel, isSpecial);
}

void DailyRewardItem::ResizeIcon(const foundation::ClaimRewardModel&, bool isSpecial) {
  const float scale = isSpecial ? kSpecialScale : 1.f;
  // The scale is set outright on the whole item, not multiplied, so repeating Setup does not make
  // a special item grow past 1.2.
  transform().localScale = {scale, scale, scale};
}

}  // namespace home
