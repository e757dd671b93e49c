/*
 * Fills one reward cell's icon, background and amount text, passing over whichever widget
 * reference is empty.
 */
#include "foundation/rewards/reward_view.h"

#include "foundation/utils/localization_utils.h"

namespace foundation {

void RewardView::ChangeIcon(const std::shared_ptr<engine::Sprite>& icon,
                            const std::shared_ptr<engine::Sprite>& rewardBackGround) {
  if (engine::Image* i = image.Get()) i->sprite = icon;
  if (!rewardBackGround) return;
  if (engine::Image* back = rewardBack.Get()) {
    back->gameObject().SetActive(true);
    back->sprite = rewardBackGround;
  }
}

void RewardView::ChangeValue(int amount, engine::Color textColor, const std::string& suffix) {
  engine::Text* text = value.Get();
  if (!text) return;
  if (amount > 0) {
    const std::string digits = LocalizationUtils::ToPersianNumbers(std::to_string(amount));
    // An amount of 5 shows "x" and the Persian digit for 5; 30 with suffix "m" shows the Persian
    // 30, then "m".
    text->text = suffix.empty() ? "x" + digits : digits + suffix;
  } else {
    // An empty suffix clears the text here, so a refilled cell keeps no earlier amount.
    text->text = suffix;
  }
  text->color = textColor;
}

}  // namespace foundation
