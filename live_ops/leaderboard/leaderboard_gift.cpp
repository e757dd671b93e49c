/*
 * Puts a reward's amount, in Persian digits, and its icon on one tooltip item; a text or image
 * that is absent is skipped.
 */
#include "live_ops/leaderboard/leaderboard_gift.h"

#include <string>
#include <utility>

#include "foundation/utils/localization_utils.h"

namespace live_ops {

void LeaderboardGift::ChangeValue(int amount) {
  if (engine::Text* text = value.Get())
    text->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(amount));
}

void LeaderboardGift::ChangeIcon(std::shared_ptr<engine::Sprite> texture) {
  if (engine::Image* picture = image.Get()) picture->sprite = std::move(texture);
}

}  // namespace live_ops
