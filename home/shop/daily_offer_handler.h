#pragma once
#include <functional>
#include <memory>

#include "foundation/utils/notification.h"
#include "home/shop/free_coin_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

namespace home {

// Fills its panel with the offer panels of the day, by the device's local weekday.
class DailyOfferHandler : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> dailyOfferPanel;

  // Sunday 0 to Saturday 6 of the device's local date; tests replace it. Null restores the device's.
  static void SetWeekdaySource(std::function<int()> weekday);

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::shared_ptr<DailyOfferConfig> _config;
};

// The shop page's second coin label, following every change of the player's coins.
class ShopMenuUiHandler : public engine::Component {
 public:
  engine::Ref<engine::Text> coin;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();
  foundation::Subscription _onCoin;
};

}  // namespace home
