/*
 * Fills one reward item of the chest panel with its icon and amount, skipping whichever part is
 * not assigned.
 */
#include "live_ops/duel/duel_reward.h"

#include <string>
#include <utility>

#include "foundation/utils/localization_utils.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

void DuelReward::ShowRewardInPopUp(std::shared_ptr<engine::Sprite> icon, int amount) {
  if (engine::Image* image = Icon.Get()) image->sprite = std::move(icon);
  // Only the digits are converted; the leading "x" stays Latin.
  if (engine::Text* text = Amount.Get())
    text->text = "x" + foundation::LocalizationUtils::ToPersianNumbers(std::to_string(amount));
}

}  // namespace live_ops
