/*
 * Divides the bar's fixed width between two scores, softening the difference so that the smaller
 * side stays visible. Awake must record the width before the first update, because updates
 * overwrite the sizes it is taken from.
 */
#include "live_ops/duel/duel_bar_ui.h"

#include <algorithm>

namespace live_ops {

void DuelBarUI::Awake() {
  totalWidth =
      (redBar.Get() ? redBar.Get()->sizeDelta.x : 0) + (blueBar.Get() ? blueBar.Get()->sizeDelta.x : 0);
}

DuelBarUI::Widths DuelBarUI::Split(int redValue, int blueValue, float total) {
  // Also keeps 0:0 away from the division by the sum.
  if (redValue == blueValue) return {total / 2, total / 2};
  const float sum = static_cast<float>(redValue) + static_cast<float>(blueValue);
  float r = std::max(static_cast<float>(redValue) / sum * total, 0.6f * total);
  float b = std::max(static_cast<float>(blueValue) / sum * total, 0.6f * total);
  // For 3:1 over 100 the sides start at 75 and 60; the excess of 35 is shared, leaving 57.5 and
  // 42.5.
  if (r + b > total) {
    const float over = (r + b - total) / 2;
    r -= over;
    b -= over;
  }
  return {r, b};
}

void DuelBarUI::UpdateBar(int redValue, int blueValue) {
  const Widths widths = Split(redValue, blueValue, totalWidth);
  if (engine::RectTransform* red = redBar.Get()) red->sizeDelta.x = widths.red;
  if (engine::RectTransform* blue = blueBar.Get()) blue->sizeDelta.x = widths.blue;
}

}  // namespace live_ops
