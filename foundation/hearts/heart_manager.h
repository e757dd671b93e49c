#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/hearts/heart_config.h"
#include "foundation/timers/i_timer_controller.h"
#include "foundation/utils/notification.h"
#include "platform/engine/task.h"

namespace foundation {

// The player's hearts: spent by losing, leaving or pausing a level, refilled one period at a time on
// the local game clock (also while the game is closed: the refills that fell due are granted at the
// next start), and suspended by unlimited-hearts periods. A local notification tells the player when
// the hearts will be full again. One plain object in MainContainer; the main menu's heart widget
// initialises it.
class HeartManager : public ITimerController {
 public:
  static constexpr const char* HasFirstHeart = "HasFirstHeart";
  static constexpr const char* HeartLastSavedTimeKey = "HeartLastSavedTime";
  static constexpr const char* HeartTimerKey = "Heart";
  static constexpr const char* UnlimitedTimerKey = "UnlimitedHeartTime";
  static constexpr const char* ConfigKey = "HeartConfig";
  static constexpr const char* ShopEntranceTypeKey = "Shop_Entrnace_Type";
  static constexpr const char* NotificationTitle = "قلب هات دوباره پر شد";
  static constexpr const char* NotificationText = "قلب هات دوباره پر شد. یک سر به قصر تارویک بزن.";

  HeartManager() = default;
  ~HeartManager() override = default;
  HeartManager(const HeartManager&) = delete;
  HeartManager& operator=(const HeartManager&) = delete;

  // The first call subscribes to the player data, waits for the heart widget, reads the settings and
  // makes the first-start grant; every call then brings the unlimited state, the refill and the widget
  // up to date.
  engine::Task<> Init();
  // Nothing during an unlimited period. Returns the hearts actually taken, which is all a caller may
  // give back later (a pause during a level), so that giving back never makes hearts.
  int DecreaseHeart(int value);
  // Also during an unlimited period; never beyond MaxHeartCount.
  void IncreaseHeart(int value);
  // The heart widget's plus button.
  void HandleBuyHeartRequest();
  // Releases the settings asset; the values read from it stay in force.
  void Dispose();
  // Whether an unlimited period runs now, from the stored end; keeps its expiry timer.
  void UpdateUnlimitedState();
  void SetTimerOnManager(const std::string& timerType, int64_t finishTime,
                         std::function<void()> onTimePassedAction) override;

  int MaxHeartCount() const { return _maxHeartCount; }
  int HeartRefillCost() const { return _heartRefillCost; }
  bool HasUnlimitedHearts() const { return _hasUnlimitedHearts; }
  int64_t HeartRefillTime() const { return _heartRefillTime; }
  bool initialized() const { return _initialized; }

 private:
  void CheckForHeartRefill();
  bool CheckMaxHeartCap();
  void OnHeartRefillTimePassed(int64_t dueTime);
  void SetLocalNotification(int64_t fullTime);
  void CancelLocalNotification();
  void OnUnlimitedExpired();
  void OnPlayerHeartChanged();
  void OnUnlimitedHeartActivatedExternal();
  void RefreshView();
  engine::Task<> RefreshViewAsync(std::weak_ptr<bool> alive);
  int64_t Now() const;
  void LoadConfig(const std::shared_ptr<const HeartConfig>& config);

  int _maxHeartCount = 5;
  int _heartRefillCost = 0;
  bool _hasUnlimitedHearts = false;
  std::shared_ptr<const HeartConfig> _config;
  int _heartRefillCount = 1;
  int64_t _heartRefillTime = 15 * 60 * 10'000'000LL;
  bool _initialized = false;
  bool _initializing = false;
  bool _viewRefreshPending = false;

  Subscription _heartChange;
  Subscription _unlimitedActivated;
  // Waits and timer callbacks may outlive this object (a restart replaces it); they check this first.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace foundation
