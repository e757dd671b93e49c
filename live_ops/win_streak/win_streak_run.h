#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "live_ops/win_streak/win_streak_event_config.h"

namespace live_ops {

// The rules of one run on the game's local clock, whose days are UTC days: whether today's run goes
// on, its start, the drop-outs of a step, the divided reward and the two outcomes.
class WinStreakRun {
 public:
  enum class MenuState { Continue, Start };

  static int64_t StartOfToday();
  // Continue while the stored run started today; otherwise the keys are cleared for a new run (the
  // won-run count too when the counting period is two or more days old) and the start section is due.
  static MenuState CheckMenuState();
  static bool IsEventStartedInOtherDay();
  static void CheckEventStartTypeToClearEventData();
  static void SaveInnerStart();

  // Players still racing: 100 when nothing is stored.
  static int RemainingUsers();
  // The count the reward is divided by and its text shows: 0 when nothing is stored.
  static int RemainingUsersForReward();
  static int WonRuns();

  // remaining − trunc(rate / 100 × remaining) in single precision, never below 0.
  static int ApplyChurn(int remaining, float rate);
  static float GetRandomChurnRate(float min, float max);
  // Stores the count left after the step and returns it; a step 0 changes nothing.
  static int HandleUserChurn(const WinStreakStepData& step);

  struct DividedReward {
    std::vector<foundation::ClaimRewardModel> rewards;
    int coinAmount = 0;
  };
  // Each value over `remaining`, truncated; with nobody else left (0 or less) the player is alone and
  // keeps the whole reward.
  static DividedReward DivideReward(const std::vector<foundation::ClaimRewardModel>& reward, int remaining);

  // `closePopup` closes the win-streak popup that reached the outcome.
  static void WinEvent(const WinStreakEventConfig& config, const std::function<void()>& closePopup);
  static void LoseEvent(const std::function<void()>& closePopup);

 private:
  static void RemoveButtonAndRecheck();
  static void SendAnalytics(const std::string& name);
};

}  // namespace live_ops
