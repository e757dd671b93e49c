#pragma once
#include <memory>
#include <string>

#include "foundation/timers/i_online_timer_controller.h"
#include "foundation/timers/persian_digital_online_timer_view.h"
#include "foundation/utils/notification.h"
#include "live_ops/hourly_advertisement/hourly_advertisement_config.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace foundation {
class PersianDigitalTimerView;
}

namespace live_ops {

class HourlyAdvertisementPopup;

// The video's count-down: one server-clock timer under the configuration's key. Whichever view
// registered it first, its end switches every view that is still there to the ready look.
class HourlyAdvertisementCountDown {
 public:
  static void Start(const std::string& timerKey, int64_t finishTime);
  // After a watch: an earlier count-down under the key ran to a stale end, so it is replaced.
  static void Restart(const std::string& timerKey, int64_t finishTime);
  static foundation::Notification& Ended();
};

// The video's home-screen button, shown only while the game server answers: "آمادست" when a video
// is there to watch, else the count-down; a tap opens the panel.
class HourlyAdvertisementButton : public foundation::PersianDigitalOnlineTimerView,
                                  public foundation::IOnlineTimerController {
 public:
  static constexpr const char* kReadyText = "آمادست";

  engine::Ref<engine::Button> button;
  engine::Ref<foundation::PersianDigitalTimerView> timerView;
  engine::Ref<engine::Text> successText;

  engine::Task<> CheckForAppearingFreeCoin();
  void Init();
  void CheckState();
  void SetupTimer();
  void UpdateUiForAdvReady();
  void SetOnlineTimerOnManager(const std::string& timerType, int64_t finishTime,
                               std::function<void()> onTimePassedAction) override;

 protected:
  void Start() override;

 private:
  engine::Task<> Appear();
  engine::Task<> CheckStateAsync();
  void OpenPanel();

  std::shared_ptr<HourlyAdvertisementConfig> _config;
  // The panel a tap opened, so that a second tap before it has gone opens no second one.
  engine::Ref<HourlyAdvertisementPopup> _opened;
  foundation::Subscription _countDownEnded;
};

}  // namespace live_ops
