/*
 * Runs the daily video's home button and the count-down that the button and the panel share. On
 * start the button hides, asks the game server for its health and reappears only on a healthy
 * answer. It then reads the active configuration and compares the server-clock day with the stored
 * watch day to choose between the ready look and the count-down. The timer's end comes back
 * through one shared notification, to which the views subscribe.
 */
#include "live_ops/hourly_advertisement/hourly_advertisement_button.h"

#include "foundation/clock/time_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/time_utils.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/hourly_advertisement/hourly_advertisement_popup.h"
#include "online/analytics/game_event_sender.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"

namespace live_ops {
void HourlyAdvertisementCountDown::Start(const std::string& timerKey, int64_t finishTime) {
  engine::Spawn(foundation::FoundationServices::TimerManager()->SetOnlineTimer(timerKey, finishTime,
                                                                               [] { Ended().Invoke(); }));
}

void HourlyAdvertisementCountDown::Restart(const std::string& timerKey, int64_t finishTime) {
  // Removed first, so that the new finish time is registered on a free key.
  foundation::FoundationServices::TimerManager()->RemoveOnlineTimer(timerKey);
  Start(timerKey, finishTime);
}

foundation::Notification& HourlyAdvertisementCountDown::Ended() {
  // Made on first use and shared from then on, so a view can subscribe before a timer has been
  // started.
  static foundation::Notification ended;
  return ended;
}

void HourlyAdvertisementButton::Start() {
  engine::Spawn(this, Appear());
}

engine::Task<> HourlyAdvertisementButton::Appear() {
  // The health check must finish first: Init reads the active flag it leaves to decide whether to
  // wait for the server clock.
  co_await CheckForAppearingFreeCoin();
  Init();
}

engine::Task<> HourlyAdvertisementButton::CheckForAppearingFreeCoin() {
  // Guards the resume: the button may be destroyed while the health request runs.
  engine::Ref<HourlyAdvertisementButton> self(this);
  gameObject().SetActive(false);
  bool healthy = false;
  // With no gateway `healthy` stays false, and the button stays hidden as after a failed check.
  if (std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager())
    healthy = co_await gateway->GetServerHealth(2.5f);
  if (self && healthy) gameObject().SetActive(true);
}

void HourlyAdvertisementButton::Init() {
  _config = ActiveEventConfig<HourlyAdvertisementConfig>();
  if (!_config) {
    engine::Debug::LogError("HourlyAdvertisementButton: the daily video is not active");
    return;
  }
  if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { OpenPanel(); });
  _countDownEnded =
      HourlyAdvertisementCountDown::Ended().Subscribe([self = engine::Ref<HourlyAdvertisementButton>(this)] {
        if (self) self->UpdateUiForAdvReady();
      });
  // Hidden, it shows nothing, and the server clock it would wait for comes from the server that did
  // not answer: no wait for it is started.
  if (!gameObject().activeSelf()) return;
  CheckState();
  SetupTimer();
}

void HourlyAdvertisementButton::OpenPanel() {
  if (_opened.Get() || !_config) return;
  online::SendToGameAnalyticsAndFirebase("TimerCoin_OpenPanel");
  auto* popup = foundation::FoundationServices::PopupManager()->ShowPopup<HourlyAdvertisementPopup>(
      _config->mainPopupKey);
  if (!popup) return;
  _opened = popup;
  // The panel calls this after a rewarded watch, so that the button turns from ready to the
  // count-down.
  popup->Setup([self = engine::Ref<HourlyAdvertisementButton>(this)] {
    if (self) self->CheckState();
  });
}

void HourlyAdvertisementButton::CheckState() {
  engine::Spawn(this, CheckStateAsync());
}

engine::Task<> HourlyAdvertisementButton::CheckStateAsync() {
  const int64_t now = co_await foundation::FoundationServices::TimeManager()->GetOnlineEpochTime();
  if (!_config) co_return;
  // The same UTC day as the last watch means the day's video is used up. No stored watch gives the
  // code 10101, which a present-day clock does not match, so the button shows ready.
  if (foundation::TimeUtils::GenerateTicksUniqueCode(now) == HourlyAdvertisementTokenGenerator::WatchDay()) {
    SetOnlineTimerOnManager(_config->timerKey,
                            _config->NextVideoTime(HourlyAdvertisementTokenGenerator::LoadWatchTime()),
                            nullptr);
    if (engine::Text* text = successText.Get()) text->gameObject().SetActive(false);
    if (engine::Text* text = timerText.Get()) text->gameObject().SetActive(true);
  } else {
    UpdateUiForAdvReady();
  }
}

void HourlyAdvertisementButton::SetupTimer() {
  if (_config) UpdateOnlineTimer(_config->timerKey);
}

void HourlyAdvertisementButton::UpdateUiForAdvReady() {
  if (engine::Text* text = successText.Get()) {
    text->text = kReadyText;
    text->gameObject().SetActive(true);
  }
  if (engine::Text* text = timerText.Get()) text->gameObject().SetActive(false);
}

// The callback is ignored: the end reaches the views through Ended() instead.
void HourlyAdvertisementButton::SetOnlineTimerOnManager(const std::string& timerType, int64_t finishTime,
                                                        std::function<void()>) {
  HourlyAdvertisementCountDown::Start(timerType, finishTime);
}

}  // namespace live_ops
