#pragma once
#include "platform/engine/game_object.h"

namespace live_ops {

// The score bar: the bot's red part and the player's blue part side by side, their widths always
// adding up to the width they had when the bar was made.
class DuelBarUI : public engine::Component {
 public:
  struct Widths {
    float red = 0;
    float blue = 0;
  };

  engine::Ref<engine::RectTransform> redBar;
  engine::Ref<engine::RectTransform> blueBar;
  float totalWidth = 0;

  // Each side keeps between 30 % and 70 % of the total; equal scores, and splits between 40:60 and
  // 60:40, show as halves.
  static Widths Split(int redValue, int blueValue, float total);
  void UpdateBar(int redValue, int blueValue);

 protected:
  void Awake() override;
};

}  // namespace live_ops
