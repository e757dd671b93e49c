/*
 * Offers the daily video in a popup, plays it and grants its reward. The popup looks up the active
 * configuration and hands it to the panel, which compares the server-clock day with the stored
 * watch day and shows either the offer or the count-down. A tap on the offer checks the day again
 * before the ad starts, and the ad ends in a granted reward or a message over the popup. A reward
 * stores the watch, closes the popup, replaces the shared count-down and tells the opener, in that
 * order.
 */
#include "live_ops/hourly_advertisement/hourly_advertisement_popup.h"

#include "core_game/popups/ad_outcome_messages.h"
#include "foundation/clock/time_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/time_utils.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/hourly_advertisement/hourly_advertisement_button.h"
#include "online/ads/adv_player.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/log.h"

namespace live_ops {
namespace {

using foundation::FoundationServices;
using Tokens = HourlyAdvertisementTokenGenerator;

int Today(int64_t now) {
  return foundation::TimeUtils::GenerateTicksUniqueCode(now);
}

}  // namespace

void HourlyAdvertisementPopup::Setup(std::function<void()> onStateUpdated) {
  for (const engine::Ref<engine::Button>& close : closeButtons)
    if (engine::Button* b = close.Get()) b->onClick.AddListener([this] { Close(); });
  _config = ActiveEventConfig<HourlyAdvertisementConfig>();
  if (!_config) {
    engine::Debug::LogError("HourlyAdvertisementPopup: the daily video is not active");
    Close();
    return;
  }
  if (HourlyAdvertisementHandler* panel = hourlyAdvertisementHandler.Get())
    engine::Spawn(panel, panel->Setup(_config, std::move(onStateUpdated)));
}

engine::Task<> HourlyAdvertisementHandler::Setup(std::shared_ptr<HourlyAdvertisementConfig> config,
                                                 std::function<void()> onStateUpdated) {
  _config = std::move(config);
  _onStateUpdated = std::move(onStateUpdated);
  // Set before the clock is awaited, so a tap in the meantime already works: ClaimDailyCoin reads
  // the clock and the stored day for itself.
  SetSubmitAction([this] { engine::Spawn(this, ClaimDailyCoin()); });
  _countDownEnded =
      HourlyAdvertisementCountDown::Ended().Subscribe([self = engine::Ref<HourlyAdvertisementHandler>(this)] {
        if (self) self->UpdateUiBaseAdvReady();
      });
  co_await InitButtonBaseOnHistory();
  // Comes last, since InitButtonBaseOnHistory is what asks for the count-down under this key after
  // a watch today.
  UpdateOnlineTimer(_config->timerKey);
}

engine::Task<> HourlyAdvertisementHandler::InitButtonBaseOnHistory() {
  const int64_t now = co_await FoundationServices::TimeManager()->GetOnlineEpochTime();
  if (Today(now) == Tokens::WatchDay()) {
    SetOnlineTimerOnManager(_config->timerKey, _config->NextVideoTime(Tokens::LoadWatchTime()), nullptr);
    UpdateUiBaseAdvNotReady();
  } else {
    UpdateUiBaseAdvReady();
  }
}

void HourlyAdvertisementHandler::SetSubmitAction(std::function<void()> action) {
  engine::Button* b = submitButton.Get();
  if (!b) return;
  // Replaces rather than adds: the button changes between playing and closing, and an old listener
  // left in place would make one tap do both.
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener(std::move(action));
}

void HourlyAdvertisementHandler::UpdateUiBaseAdvReady() {
  if (engine::GameObject* timer = timerObject.Get()) timer->SetActive(false);
  if (engine::GameObject* icon = advIcon.Get()) icon->SetActive(true);
  if (engine::Text* text = description.Get()) {
    text->text = _config ? _config->onReadyMessage : "";
    text->alignment = engine::TextAnchor::MiddleRight;
  }
  if (engine::Text* title = buttonTitle.Get()) title->text = kReadyTitle;
  SetSubmitAction([this] { engine::Spawn(this, ClaimDailyCoin()); });
}

void HourlyAdvertisementHandler::UpdateUiBaseAdvNotReady() {
  if (engine::GameObject* icon = advIcon.Get()) icon->SetActive(false);
  if (engine::GameObject* timer = timerObject.Get()) timer->SetActive(true);
  if (engine::Text* text = description.Get()) {
    text->text = _config ? _config->onNotReadyMessage : "";
    text->alignment = engine::TextAnchor::MiddleCenter;
  }
  if (engine::Text* title = buttonTitle.Get()) title->text = kNotReadyTitle;
  SetSubmitAction([this] {
    if (HourlyAdvertisementPopup* popup = hourlyAdvertisementPopup.Get()) popup->Close();
  });
}

// Decides afresh on each tap, not from the look on screen. No stored watch gives day 10101, lower
// than a present-day code, so the ad plays; equal days do nothing.
engine::Task<> HourlyAdvertisementHandler::ClaimDailyCoin() {
  const int64_t now = co_await FoundationServices::TimeManager()->GetOnlineEpochTime();
  const int today = Today(now);
  const int watchDay = Tokens::WatchDay();
  if (today < watchDay)
    UpdateUiBaseAdvNotReady();  // the clock is behind the stored watch
  else if (today > watchDay)
    ShowAd();
}

void HourlyAdvertisementHandler::ShowAd() {
  // One play at a time: the flag holds from here until the reward, a close or a failure clears it,
  // so a second tap starts no second ad.
  if (_isTryToPlayAd) return;
  _isTryToPlayAd = true;
  _miniLoading = core_game::CreateMiniLoading();
  online::SendToGameAnalyticsAndFirebase("TimerCoin_AdWatch");
  // The callbacks can come after the panel has gone, so they hold a checked reference instead of
  // `this`.
  engine::Ref<HourlyAdvertisementHandler> self(this);
  online::AdvPlayer::PlayRewardedVideo(
      [self] {
        if (HourlyAdvertisementHandler* panel = self.Get()) engine::Spawn(panel->OnRewarded());
      },
      [self] {
        if (HourlyAdvertisementHandler* panel = self.Get()) panel->OnAdClosed();
      },
      [self] {
        if (HourlyAdvertisementHandler* panel = self.Get()) panel->OnFailed();
      });
}

// Not owned by the panel, which closes on the way.
engine::Task<> HourlyAdvertisementHandler::OnRewarded() {
  engine::Ref<HourlyAdvertisementHandler> self(this);
  core_game::DestroyMiniLoading(_miniLoading);
  online::SendToGameAnalyticsAndFirebase("TimerCoin_AdWatch_Success");
  // Copied before the wait: the panel, and its members with it, may be destroyed while the clock
  // is read, yet the reward must still be granted.
  std::shared_ptr<HourlyAdvertisementConfig> config = _config;
  std::function<void()> onStateUpdated = _onStateUpdated;
  // Known already: the tap that started the play read it.
  const int64_t now = co_await FoundationServices::TimeManager()->GetOnlineEpochTime();
  {
    // The watch and its reward in one commit, the watch first: a kill can never leave a reward
    // without the watch that uses up the day's video.
    foundation::PrefManager::Transaction watched;
    foundation::PrefManager::SaveLong(Tokens::SaveTimerToken(), now);
    ClaimEventReward(config->rewardModels);
  }
  if (HourlyAdvertisementHandler* panel = self.Get()) {
    if (HourlyAdvertisementPopup* popup = panel->hourlyAdvertisementPopup.Get()) popup->Close();
    panel->_isTryToPlayAd = false;
  }
  // Outside the panel check, as the count-down and the opener do not depend on the panel. The
  // watch is committed by now, so a button refreshed by the callback finds today's watch stored.
  HourlyAdvertisementCountDown::Restart(config->timerKey, config->NextVideoTime(now));
  if (onStateUpdated) onStateUpdated();
}

// The popup stays open and the flag is cleared, so the player can tap for another try.
void HourlyAdvertisementHandler::ShowAdMessage(const char* text) {
  core_game::DestroyMiniLoading(_miniLoading);
  if (HourlyAdvertisementPopup* popup = hourlyAdvertisementPopup.Get())
    core_game::ShowAdMessageOver(popup->gameObject(), text);
  _isTryToPlayAd = false;
}

void HourlyAdvertisementHandler::OnAdClosed() {
  ShowAdMessage(core_game::kAdClosedText);
}

void HourlyAdvertisementHandler::OnFailed() {
  ShowAdMessage(core_game::kAdFailedText);
}

void HourlyAdvertisementHandler::SetOnlineTimerOnManager(const std::string& timerType, int64_t finishTime,
                                                         std::function<void()>) {
  HourlyAdvertisementCountDown::Start(timerType, finishTime);
}

}  // namespace live_ops
