/*
 * Drives the event's home-screen button through a chain of coroutines. Awake loads the two
 * configurations and starts CheckForAppearing, which races a health request, reads the event
 * state, writes the leaderboard record and hands the state to TryToOpenYaldaPopup. There the level
 * gate picks the tap action, CheckState sets _onlineTime and the count-down, and a separate
 * coroutine decides whether the popup opens by itself. A server that does not answer leaves the
 * button ready to retry. OnEventStarted and IsFirstTimeInSession sit in shared storage, so they
 * outlive a single button.
 */
#include "live_ops/yalda/yalda_event_menu_button.h"

#include <exception>
#include <stdexcept>
#include <typeindex>

#include "core_game/level_modes/yalda_level_generator.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/animated_error.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/time_utils.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "live_ops/yalda/yalda_event_container.h"
#include "live_ops/yalda/yalda_event_popup.h"
#include "live_ops/yalda/yalda_leaderboard_config.h"
#include "live_ops/yalda/yalda_leaderboard_controller.h"
#include "live_ops/yalda/yalda_token_generator.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"
#include "platform/engine/task_combinators.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

using foundation::FoundationServices;

void YaldaEventMenuButton::Awake() {
  SetCaption(ConnectingCaption);
  // The storage outlives this button, so a callback left by an earlier one is dropped here;
  // otherwise ShowYaldaPopupByItself would chain onto it.
  YaldaEventContainer::Storage().OnEventStarted = nullptr;
  if (engine::Button* b = button.Get()) b->onClick.RemoveAllListeners();
  InitialConfigs();
  if (!_yaldaEventConfig) {
    engine::Debug::Log("The Yalda button has no active event");
    return;
  }
  gameObject().SetActive(true);
  // The retry stays the tap action until TryToOpenYaldaPopup replaces it, so a check that fails
  // before that point needs no action of its own.
  SetTapAction([this] { OnInternetConnectionFailed(); });
  engine::Spawn(this, CheckForAppearing());
}

void YaldaEventMenuButton::InitialConfigs() {
  _yaldaLeaderboardConfig = LoadYaldaLeaderboardConfig();
  _yaldaEventConfig = ActiveEventConfig<YaldaEventConfig>();
}

engine::Task<> YaldaEventMenuButton::CheckForAppearing() {
  try {
    std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
    // Stays false both without a gateway and when the delay wins the race: an answer after 1.4
    // seconds is within the request's 2.5 second limit but loses to the 1 second delay.
    bool healthy = false;
    if (gateway) {
      engine::Task<bool> health = gateway->GetServerHealth(kHealthTimeLimit);
      // A server slower than the race counts as unreachable; its late answer is dropped.
      if (co_await engine::WhenAny(health, engine::WallClockDelay(kHealthRaceSeconds)) == 0)
        healthy = co_await std::move(health);
    }
    if (!healthy) {
      SetInteractable(true);
      SetCaption(ConnectionFailedCaption);
      co_return;
    }
    std::optional<YaldaRemoteDataModel> model = co_await TryToGetYaldaRemoteDataModel();
    // Caught below, so a missing state ends the check before the record is written or the level
    // gate applied.
    if (!model) throw std::runtime_error("the game server holds no Yalda event state");
    // Hidden or not, the record is written and the popup may still open by itself.
    gameObject().SetActive(model->ShouldIconActive);
    // Awaited before the popup can open; if it throws, the level gate and the count-down are
    // skipped too.
    co_await YaldaEventContainer::Storage().LeaderboardController->UpdatePlayerDataInLeaderboard(
        *_yaldaLeaderboardConfig);
    co_await TryToOpenYaldaPopup(*model);
  } catch (const std::exception& e) {
    // What the next tap does depends on how far the check came: a retry if it failed before the
    // level gate, the popup if it failed in CheckState.
    SetInteractable(true);
    engine::Debug::Log(std::string("The Yalda button could not check the event: ") + e.what());
  }
}

void YaldaEventMenuButton::OnInternetConnectionFailed() {
  // Keeps a second tap from starting another check beside this one; CheckForAppearing turns the
  // button back on when it ends.
  SetInteractable(false);
  SendInGameNotification(ConnectionFailedMessage);
  engine::Spawn(this, CheckForAppearing());
}

void YaldaEventMenuButton::SendInGameNotification(const std::string& message) {
  foundation::AnimatedError::ShowOnce(_notifObject, notifParent.Get(), message);
}

engine::Task<> YaldaEventMenuButton::TryToOpenYaldaPopup(YaldaRemoteDataModel model) {
  SetInteractable(true);
  // Below the gate the method ends early, so there is neither a count-down nor a popup that opens
  // by itself.
  if (FoundationServices::DataManager()->PlayerScore() < _yaldaEventConfig->MinLevel) {
    const std::string message = _yaldaEventConfig->UnderLevelNotifMessage;
    SetTapAction([this, message] { SendInGameNotification(message); });
    SetCaption(UnderLevelCaption);
    co_return;
  }
  // The model is captured by value, so later taps show the state read by this check and do not ask
  // the server again.
  SetTapAction([this, model] { OpenYaldaPopup(model); });
  // Must finish before TryToShowYaldaPopup, which compares the event's end with the _onlineTime
  // set here; on a new button that would still be 0, and any positive end would look like the
  // future.
  co_await CheckState();
  SetupTimer();
  TryToShowYaldaPopup(model);
}

engine::Task<> YaldaEventMenuButton::CheckState() {
  const int64_t now = co_await YaldaOnlineClock()();
  _onlineTime = now;
  // A start date never stored reads as 0. The two times are compared through their codes, and a
  // mismatch shows SoonCaption without registering a timer.
  const int64_t startDate = foundation::PrefManager::LoadLong(YaldaTokenGenerator::StartDateToken(), 0);
  if (foundation::TimeUtils::GenerateTicksUniqueCode(now) !=
      foundation::TimeUtils::GenerateTicksUniqueCode(startDate)) {
    OnTimePassedAction();
    co_return;
  }
  const std::optional<int64_t> end = co_await TryToGetEndActiveTime();
  // The timer's callback may run after the button is gone, so it holds a Ref and checks it instead
  // of capturing this.
  engine::Ref<YaldaEventMenuButton> self(this);
  co_await SetOnlineTimerOnManager(_yaldaLeaderboardConfig->timerKey, end.value_or(now), [self] {
    if (YaldaEventMenuButton* b = self.Get()) b->OnTimePassedAction();
  });
  if (engine::Text* caption = timerText.Get()) caption->gameObject().SetActive(true);
}

engine::Task<std::optional<int64_t>> YaldaEventMenuButton::TryToGetEndActiveTime() {
  return live_ops::TryToGetEndActiveTime(*_yaldaLeaderboardConfig);
}

engine::Task<std::optional<YaldaRemoteDataModel>> YaldaEventMenuButton::TryToGetYaldaRemoteDataModel() {
  return live_ops::TryToGetYaldaRemoteDataModel(*_yaldaLeaderboardConfig);
}

void YaldaEventMenuButton::TryToShowYaldaPopup(YaldaRemoteDataModel model) {
  // Spawned rather than awaited, so its exceptions do not reach CheckForAppearing and it needs its
  // own catch.
  engine::Spawn(this, ShowYaldaPopupByItself(model));
}

engine::Task<> YaldaEventMenuButton::ShowYaldaPopupByItself(YaldaRemoteDataModel model) {
  try {
    // An unknown end falls back to _onlineTime and so fails the test below: with _onlineTime 400,
    // an end of 500 opens the popup, while a missing one gives 400 > 400 and does not.
    const int64_t end = (co_await TryToGetEndActiveTime()).value_or(_onlineTime);
    std::shared_ptr<core_game::ILevelGenerator> current =
        core_game::CoreGameServices::CurrentLevelGenerator();
    foundation::PopupManager& popups = *FoundationServices::PopupManager();
    YaldaEventContainer::Fields& shared = YaldaEventContainer::Storage();
    if (std::dynamic_pointer_cast<core_game::YaldaLevelGenerator>(current)) {
      // Back from an event level: the popup again, and the count-down once the ranking starts the event.
      if (auto* popup = popups.ShowPopupByForce<YaldaEventPopup>(YaldaEventPopup::PopupKey))
        popup->Setup(model);
      engine::Ref<YaldaEventMenuButton> self(this);
      // The callback already set is moved into the new one and runs first, so neither replaces the
      // other.
      std::function<void()> before = std::move(shared.OnEventStarted);
      shared.OnEventStarted = [self, before] {
        if (before) before();
        if (YaldaEventMenuButton* b = self.Get()) engine::Spawn(b, b->CheckState());
      };
    } else if (shared.IsFirstTimeInSession && end > _onlineTime) {
      if (auto* popup = popups.ShowPopupByForce<YaldaEventPopup>(YaldaEventPopup::PopupKey))
        popup->Setup(model);
      // Cleared only after Setup, because the popup's verification tab reads the flag during Setup
      // to decide whether to play the confetti.
      shared.IsFirstTimeInSession = false;
    }
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("The Yalda popup could not open by itself: ") + e.what());
  }
}

engine::Task<> YaldaEventMenuButton::SetOnlineTimerOnManager(
    const std::string& timerType, int64_t finishTime,
    foundation::TimerManager::TimerCallback onTimePassedAction) {
  return FoundationServices::TimerManager()->SetOnlineTimer(timerType, finishTime,
                                                            std::move(onTimePassedAction));
}

void YaldaEventMenuButton::OnTimePassedAction() {
  SetCaption(SoonCaption);
}

void YaldaEventMenuButton::SetupTimer() {
  UpdateOnlineTimer(_yaldaLeaderboardConfig->timerKey);
}

void YaldaEventMenuButton::OpenYaldaPopup(YaldaRemoteDataModel model) {
  // A second tap while the popup it opened is still there would queue another behind it.
  if (_openedPopup.Get()) return;
  auto* popup =
      FoundationServices::PopupManager()->ShowPopup<YaldaEventPopup>(_yaldaEventConfig->mainPopupKey);
  if (!popup) return;
  // Stored only once a popup was really shown, so a failed attempt does not block the next tap.
  _openedPopup = popup;
  popup->Setup(model);
}

void YaldaEventMenuButton::SetCaption(const std::string& caption) {
  if (engine::Text* text = timerText.Get()) text->text = caption;
}

void YaldaEventMenuButton::SetTapAction(std::function<void()> action) {
  if (engine::Button* b = button.Get()) {
    // Listeners add up, so the old ones go first; otherwise a tap would run the retry as well as
    // open the popup.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(action));
  }
}

void YaldaEventMenuButton::SetInteractable(bool interactable) {
  if (engine::Button* b = button.Get()) b->interactable = interactable;
}

}  // namespace live_ops
