#pragma once
#include <string>

#include "foundation/utils/date_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace foundation {

// The start-up of the boot scene: brings the services up in a fixed order, plays the splash video,
// grants the starting inventory on the first run, talks to the game server and the remote
// configuration as far as they answer, moves the come-back reminders, checks for an update and then
// switches to the main menu behind the loading screen, once both the update check is over and the
// splash video has ended.
//
// Every step is guarded: a step that fails is logged and the start-up goes on, and a failing update
// check counts as closed, so that the game always reaches the main menu. Only an update popup that is
// open (a forced one never closes) keeps the game here.
class SplashHandler : public engine::Component {
 public:
  static constexpr const char* PlayerInventoryInitializationToken = "PlayerInventoryInitialization";
  static constexpr const char* FirstOpenToken = "FirstOpen";
  static constexpr float kServerHealthTimeOut = 2.2f;
  static constexpr const char* kReminderTitle = "دلمون برات تنگ شده";
  static constexpr const char* kReminderText = "تارویک منتظره! خیلی وقته به بازی سر نزدی";

  // The starting inventory: +2 stars, +1000 coins, +3 of each powerup but the shuffle.
  static void InitBaseInventory();
  // The invariant culture's general date-time: 12/18/2026 10:15:17.
  static std::string FormatOpenTime(const DateTime& time);
  // Minutes from `nowUnixSeconds` to the same local time `days` later (1440 a day, but for a change of
  // daylight-saving time), to the nearest minute, halves to even.
  static double MinutesUntilSameLocalTime(long long nowUnixSeconds, int days);

  // --- for tests and diagnostics ---
  bool splashEnded() const { return _splashEnded; }
  bool updateCheckDone() const { return _updateCheckDone; }
  bool mainMenuRequested() const { return _mainMenuRequested; }

 protected:
  void Start() override;

 private:
  engine::Task<> RunSequence();
  void PlaySplashVideo();
  engine::Task<> PlaySplashVideoAsync();
  static void CheckForPlayerInventoryInitialization();
  engine::Task<> RunOnlineBlock();
  static engine::Task<> RequestUpdateThresholds();
  static void SetReminderNotification();
  static void TrackPlayerGameStart();
  engine::Task<> EvaluateUpdate();
  void OnUpdateCheckClosed();
  engine::Task<> SwitchToMainMenuAfterSplash();

  bool _splashEnded = false;
  bool _updateCheckDone = false;
  bool _mainMenuRequested = false;
};

}  // namespace foundation
