#pragma once
#include <memory>
#include <string>

#include "foundation/timers/i_online_timer_controller.h"
#include "foundation/timers/persian_digital_online_timer_view.h"
#include "home/shop/free_coin_config.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace home {

// The free coins of the day (a UTC day of the server clock), counting down to the next day. Shown only
// while the game server is reachable.
class DailyFreeCoinHandler : public foundation::PersianDigitalOnlineTimerView,
                             public foundation::IOnlineTimerController {
 public:
  static constexpr const char* TimerKey = "DailyCoin";

  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::Image> claimImage;
  engine::Ref<engine::GameObject> notificationIcon;

  // The claimed look, and the timer to the end of the day.
  void SetOnlineTimerOnManager(const std::string& timerType, int64_t finishTime,
                               std::function<void()> callback) override;
  void GoReadyToClaimState();
  void GoClaimedState();

 protected:
  void Start() override;

 private:
  engine::Task<> StartFlow();
  engine::Task<> Claim();
  int64_t StoredDay() const;
  void SetShopDot(bool on);

  std::shared_ptr<FreeCoinConfig> _config;
  bool _claiming = false;
};

}  // namespace home
