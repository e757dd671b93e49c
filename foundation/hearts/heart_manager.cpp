#include "foundation/hearts/heart_manager.h"

#include <algorithm>
#include <string>

#include "foundation/clock/time_manager.h"
#include "foundation/hearts/heart_token_generator.h"
#include "foundation/hearts/heart_view.h"
#include "foundation/notifications/notification_builder.h"
#include "foundation/notifications/notification_handler.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/format_error.h"
#include "foundation/utils/localization_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace foundation {
namespace {

DataManager& Data() {
  return *FoundationServices::DataManager();
}

int64_t LoadBase() {
  try {
    return PrefManager::LoadLong(HeartManager::HeartLastSavedTimeKey, 0);
  } catch (const FormatError&) {
    // An unreadable base restarts the period from now rather than stopping refills for good; the caller
    // writes the new base at once, so this is said once.
    engine::Debug::LogWarning(std::string("The value under \"") + HeartManager::HeartLastSavedTimeKey +
                              "\" is unreadable and is treated as absent.");
    return 0;
  }
}

}  // namespace

int64_t HeartManager::Now() const {
  return FoundationServices::TimeManager()->GetEpochTime();
}

engine::Task<> HeartManager::Init() {
  std::weak_ptr<bool> alive = _alive;
  // A second widget while the first still waits joins it rather than subscribing twice.
  // Named, not a temporary inside the co_await: g++ 12 can destroy such a temporary twice.
  std::function<bool()> noOtherInit = [alive, this] { return alive.expired() || !_initializing; };
  co_await AsyncUtils::WaitUntil(noOtherInit);
  if (alive.expired()) co_return;
  if (!_initialized) {
    _initializing = true;
    // Ends the first-time steps however the flow ends (its widget may go before they are done), so
    // the next widget starts them again instead of waiting for ever.
    struct Initializing {
      Initializing(HeartManager* h, std::weak_ptr<bool> a) : hearts(h), alive(std::move(a)) {}
      ~Initializing() {
        if (!alive.expired()) hearts->_initializing = false;
      }
      HeartManager* hearts;
      std::weak_ptr<bool> alive;
    } initializing(this, alive);
    DataManager& data = Data();
    if (!data.Initialized()) data.Initialize();
    _heartChange = data.OnPlayerHeartChange.Subscribe([this] { OnPlayerHeartChanged(); });
    _unlimitedActivated =
        data.OnPlayerUnlimitedHeartActivated.Subscribe([this] { OnUnlimitedHeartActivatedExternal(); });
    co_await AsyncUtils::WaitUntil([] { return FoundationServices::HeartView().Get() != nullptr; });
    if (alive.expired()) co_return;
    std::shared_ptr<const HeartConfig> config;
    try {
      config = co_await engine::World::Current().assets().LoadAsync<HeartConfig>(ConfigKey);
    } catch (const engine::AssetError&) {
      // The built-in values stand.
    }
    if (alive.expired()) co_return;
    LoadConfig(config);
    if (!PrefManager::LoadBool(HasFirstHeart, false)) {
      PrefManager::Transaction grant;
      IncreaseHeart(_maxHeartCount);
      PrefManager::SaveBool(HasFirstHeart, true);
    }
    _initialized = true;
  }
  UpdateUnlimitedState();
  CheckForHeartRefill();
  RefreshView();
}

void HeartManager::LoadConfig(const std::shared_ptr<const HeartConfig>& config) {
  _config = config;
  if (!config) return;
  _maxHeartCount = config->maxHeartCount;
  _heartRefillCount = config->heartRefillCount;
  _heartRefillTime = config->heartRefillTime.GetTimeSpan().ticks;
  _heartRefillCost = config->heartRefillCost;
}

int HeartManager::DecreaseHeart(int value) {
  if (_hasUnlimitedHearts) return 0;
  DataManager& data = Data();
  const int before = data.PlayerHeart();
  const int after = std::max(0, before - value);
  data.SetPlayerHeart(after);
  return before - after;
}

void HeartManager::IncreaseHeart(int value) {
  DataManager& data = Data();
  data.SetPlayerHeart(std::min(_maxHeartCount, data.PlayerHeart() + value));
}

void HeartManager::HandleBuyHeartRequest() {
  if (_hasUnlimitedHearts || Data().PlayerHeart() >= _maxHeartCount) return;
  PrefManager::SaveString(ShopEntranceTypeKey, "HeartBtn");
  try {
    FoundationServices::PopupManager()->ShowPopup("NeedMoreHeartPopup");
  } catch (const engine::AssetError& e) {
    engine::Debug::LogError(e.what());
  }
}

void HeartManager::Dispose() {
  if (!_config) return;
  engine::World::Current().assets().Release(_config);
  _config.reset();
}

void HeartManager::SetTimerOnManager(const std::string& timerType, int64_t finishTime,
                                     std::function<void()> onTimePassedAction) {
  FoundationServices::TimerManager()->SetTimer(timerType, finishTime, std::move(onTimePassedAction));
}

bool HeartManager::CheckMaxHeartCap() {
  return Data().PlayerHeart() >= _maxHeartCount;
}

void HeartManager::CheckForHeartRefill() {
  TimerManager& timers = *FoundationServices::TimerManager();
  if (CheckMaxHeartCap()) {
    PrefManager::SaveLong(HeartLastSavedTimeKey, 0);
    timers.RemoveTimer(HeartTimerKey);
    // Full: the player has nothing left to be told about.
    CancelLocalNotification();
    return;
  }
  int64_t base = LoadBase();
  if (base == 0) {
    base = Now();
    PrefManager::SaveLong(HeartLastSavedTimeKey, base);
  }
  const int64_t next = base + _heartRefillTime;
  // Before the timer: a refill already due runs inside SetTimer and may fill the hearts, which must
  // leave no notice behind.
  const int missing = _maxHeartCount - Data().PlayerHeart();
  const int refills = (missing + std::max(1, _heartRefillCount) - 1) / std::max(1, _heartRefillCount);
  SetLocalNotification(base + static_cast<int64_t>(refills) * _heartRefillTime);
  timers.RemoveTimer(HeartTimerKey);
  std::weak_ptr<bool> alive = _alive;
  timers.SetTimer(HeartTimerKey, next, [this, alive, next] {
    if (!alive.expired()) OnHeartRefillTimePassed(next);
  });
}

void HeartManager::OnHeartRefillTimePassed(int64_t dueTime) {
  // The due time, not now, becomes the base, so refills never drift and a long absence is caught up.
  // The base and the heart land together, so a kill can neither lose the refill nor give it twice.
  PrefManager::Transaction refill;
  PrefManager::SaveLong(HeartLastSavedTimeKey, dueTime);
  engine::Debug::Log("regain hearth reach to " + std::to_string(Data().PlayerHeart()));
  IncreaseHeart(_heartRefillCount);
}

void HeartManager::CancelLocalNotification() {
  FoundationServices::NotificationHandler()->CancelNotification(HeartTokenGenerator::FullHeartNotificationId);
  HeartTokenGenerator::ClearAllTokensData();
}

void HeartManager::SetLocalNotification(int64_t fullTime) {
  CancelLocalNotification();
  // Unlimited hearts make the notice pointless; it is scheduled again when the period ends.
  if (_hasUnlimitedHearts) return;
  const double minutes =
      static_cast<double>(std::max<int64_t>(0, fullTime - Now())) / TimeSpan::TicksPerMinute;
  auto notification = NotificationBuilder()
                          .SetTitle(NotificationTitle)
                          .SetText(NotificationText)
                          .SetFireTime(minutes)
                          .Build();
  FoundationServices::NotificationHandler()->SendNotification(notification,
                                                              HeartTokenGenerator::FullHeartNotificationId);
}

void HeartManager::UpdateUnlimitedState() {
  const int64_t end = Data().UnlimitedHeartTime();
  if (end <= 0) {
    _hasUnlimitedHearts = false;
    return;
  }
  _hasUnlimitedHearts = Now() < end;
  if (!_hasUnlimitedHearts) return;
  CancelLocalNotification();
  TimerManager& timers = *FoundationServices::TimerManager();
  timers.RemoveTimer(UnlimitedTimerKey);
  std::weak_ptr<bool> alive = _alive;
  timers.SetTimer(UnlimitedTimerKey, end, [this, alive] {
    if (!alive.expired()) OnUnlimitedExpired();
  });
}

void HeartManager::OnUnlimitedExpired() {
  std::weak_ptr<bool> alive = _alive;
  Data().SetUnlimitedHeartTime(Now());
  if (alive.expired()) return;
  _hasUnlimitedHearts = false;
  CheckForHeartRefill();
  RefreshView();
}

void HeartManager::OnPlayerHeartChanged() {
  CheckForHeartRefill();
  RefreshView();
}

void HeartManager::OnUnlimitedHeartActivatedExternal() {
  UpdateUnlimitedState();
  CheckForHeartRefill();
  RefreshView();
}

void HeartManager::RefreshView() {
  // One wait is enough: it reads the state when the widget appears.
  if (_viewRefreshPending) return;
  _viewRefreshPending = true;
  engine::Spawn(RefreshViewAsync(_alive));
}

engine::Task<> HeartManager::RefreshViewAsync(std::weak_ptr<bool> alive) {
  co_await AsyncUtils::WaitUntil([] { return FoundationServices::HeartView().Get() != nullptr; });
  if (alive.expired()) co_return;
  _viewRefreshPending = false;
  HeartView* view = FoundationServices::HeartView().Get();
  if (!view) co_return;
  view->Show(_hasUnlimitedHearts, Data().PlayerHeart(), _maxHeartCount);
}

}  // namespace foundation
