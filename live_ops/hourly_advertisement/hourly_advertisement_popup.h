/*
 * Declares the popup and the panel inside it, which point at each other: the popup passes the
 * configuration and the opener's callback down, and the panel closes the popup when it is done.
 * The panel's Setup must run first, since it stores the configuration that the later steps read.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/timers/i_online_timer_controller.h"
#include "foundation/timers/persian_digital_online_timer_view.h"
#include "foundation/utils/notification.h"
#include "live_ops/hourly_advertisement/hourly_advertisement_config.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

// Declared ahead because the panel refers to the popup before its definition.
class HourlyAdvertisementPopup;

// The panel: the video's offer when one is there to watch ("بزن بریم"), else the count-down
// ("باشه" closes it); the play through the common rewarded-video entry and its reward.
class HourlyAdvertisementHandler : public foundation::PersianDigitalOnlineTimerView,
                                   public foundation::IOnlineTimerController {
 public:
  static constexpr const char* kReadyTitle = "بزن بریم";
  static constexpr const char* kNotReadyTitle = "باشه";

  engine::Ref<engine::Button> submitButton;
  engine::Ref<engine::GameObject> timerObject;
  engine::Ref<engine::GameObject> advIcon;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::Text> buttonTitle;
  engine::Ref<HourlyAdvertisementPopup> hourlyAdvertisementPopup;

  engine::Task<> Setup(std::shared_ptr<HourlyAdvertisementConfig> config,
                       std::function<void()> onStateUpdated);
  engine::Task<> InitButtonBaseOnHistory();
  // Also run when the shared count-down ends, so an open panel turns to the offer by itself.
  void UpdateUiBaseAdvReady();
  void UpdateUiBaseAdvNotReady();
  engine::Task<> ClaimDailyCoin();
  void ShowAd();
  engine::Task<> OnRewarded();
  void OnAdClosed();
  void OnFailed();
  void SetOnlineTimerOnManager(const std::string& timerType, int64_t finishTime,
                               std::function<void()> onTimePassedAction) override;

  bool IsTryingToPlayAd() const { return _isTryToPlayAd; }

 private:
  void SetSubmitAction(std::function<void()> action);
  void ShowAdMessage(const char* text);

  // Called once a reward has been stored, not after a closed or failed ad; may be empty.
  std::function<void()> _onStateUpdated;
  std::shared_ptr<HourlyAdvertisementConfig> _config;
  // True from the start of a play until its outcome has been handled.
  bool _isTryToPlayAd = false;
  // Made by ShowAd and destroyed on each of the three outcomes: reward, close and failure.
  engine::Ref<engine::GameObject> _miniLoading;
  foundation::Subscription _countDownEnded;
};

// The popup around the panel; its key is the configuration's main popup key.
class HourlyAdvertisementPopup : public foundation::BasePopupController {
 public:
  engine::Ref<HourlyAdvertisementHandler> hourlyAdvertisementHandler;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void Setup(std::function<void()> onStateUpdated);

 private:
  std::shared_ptr<HourlyAdvertisementConfig> _config;
};

}  // namespace live_ops
