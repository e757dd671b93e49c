#pragma once
#include "foundation/timers/persian_digital_timer_view.h"
#include "platform/engine/ui/text.h"

namespace foundation {

// The main menu's heart widget: the count with its refill countdown and plus sign, or the unlimited
// icon with its own countdown. The inherited timerText is whichever text the countdown writes into.
class HeartView : public PersianDigitalTimerView {
 public:
  static constexpr const char* FullText = "کامل!";

  engine::Ref<engine::Text> normalTimeText;
  engine::Ref<engine::Text> heartCount;
  engine::Ref<engine::GameObject> plusObject;
  engine::Ref<engine::GameObject> unlimitedHeartIcon;
  engine::Ref<engine::Text> unlimitedHeartTimeText;

  void Show(bool hasUnlimitedHearts, int playerHeart, int maxHeartCount);
};

}  // namespace foundation
