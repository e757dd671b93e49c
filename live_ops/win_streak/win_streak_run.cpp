/*
 * Keeps a win-streak run in the stored preferences and settles its outcome. CheckMenuState decides
 * whether the stored run goes on or its keys are cleared, SaveInnerStart marks the start,
 * HandleUserChurn shrinks the remaining count step by step, and WinEvent or LoseEvent closes the
 * run. The functions are static and share their state through the keys of WinStreakTokenGenerator,
 * so the order of reading and clearing matters: a win must divide the reward before the clearing
 * removes the count it is divided by.
 */
#include "live_ops/win_streak/win_streak_run.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core_game/services/core_game_services.h"
#include "foundation/clock/time_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/random.h"
#include "foundation/utils/time_utils.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/event_activator.h"
#include "live_ops/events/event_button_activator.h"
#include "live_ops/win_streak/win_streak_reward_popup.h"
#include "live_ops/win_streak/win_streak_token_generator.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/log.h"

namespace live_ops {

using foundation::PrefManager;
using Tokens = WinStreakTokenGenerator;

int64_t WinStreakRun::StartOfToday() {
  return foundation::TimeUtils::GetStartOfDayEpoch(
      foundation::FoundationServices::TimeManager()->GetEpochTime());
}

// An answer of Start has a side effect: the old run's keys are already gone when the caller
// receives it. Asking again before a new start gives the same answer.
WinStreakRun::MenuState WinStreakRun::CheckMenuState() {
  const std::string inner = Tokens::InnerStartToken();
  // The days must be equal, so a run begun just before midnight is not continued just after it.
  // HasData keeps a missing key from being compared as 0.
  if (PrefManager::HasData(inner) && PrefManager::LoadLong(inner, 0) == StartOfToday())
    return MenuState::Continue;
  CheckEventStartTypeToClearEventData();
  return MenuState::Start;
}

bool WinStreakRun::IsEventStartedInOtherDay() {
  const int64_t since = StartOfToday() - PrefManager::LoadLong(Tokens::StartDateToken(), 0);
  // Both values are starts of days, so a period begun yesterday gives 1.0 and keeps the won-run
  // count, while one begun two days ago gives 2.0 and loses it. A missing start date reads as 0,
  // far in the past, and also answers true.
  return static_cast<double>(since) / static_cast<double>(foundation::TimeSpan::TicksPerDay) > 1.0;
}

void WinStreakRun::CheckEventStartTypeToClearEventData() {
  if (IsEventStartedInOtherDay())
    Tokens::ClearAllTokensData();
  else
    Tokens::ClearOneTimeUseTokensData();
}

void WinStreakRun::SaveInnerStart() {
  const int64_t today = StartOfToday();
  std::vector<engine::PrefEntry> entries{{Tokens::InnerStartToken(), std::to_string(today)}};
  // Written only when absent, so the counting period keeps the day of its first run while the
  // inner start moves on with each new one.
  if (!PrefManager::HasData(Tokens::StartDateToken()))
    entries.emplace_back(Tokens::StartDateToken(), std::to_string(today));
  PrefManager::SaveBatch(entries);
}

int WinStreakRun::RemainingUsers() {
  return std::max(0, PrefManager::LoadInt(Tokens::RemainingUsersCountToken(), 100));
}
// The default differs from RemainingUsers for a reason: DivideReward treats 0 as a player alone
// and leaves the reward whole, where 100 would cut it to a hundredth.
int WinStreakRun::RemainingUsersForReward() {
  return std::max(0, PrefManager::LoadInt(Tokens::RemainingUsersCountToken(), 0));
}
int WinStreakRun::WonRuns() {
  return std::max(0, PrefManager::LoadInt(Tokens::WinChanceCountToken(), 0));
}

// Truncation favours the racers: 100 players at a rate of 12.5 lose 12 and leave 88, while 3
// players at 30 lose 0.9, which is nobody. A rate above 100 ends at 0.
int WinStreakRun::ApplyChurn(int remaining, float rate) {
  const float dropped = rate / 100.0f * static_cast<float>(remaining);
  return std::max(0, remaining - static_cast<int>(dropped));
}

float WinStreakRun::GetRandomChurnRate(float min, float max) {
  return foundation::Random::Range(min, max);
}

// Draws a new rate and stores the result on each call, so it must run once for a finished step; a
// second call would drop players again.
int WinStreakRun::HandleUserChurn(const WinStreakStepData& step) {
  const int remaining = RemainingUsers();
  if (step.Step == 0) return remaining;
  const float rate = GetRandomChurnRate(step.MinUserChurnRates, step.MaxUserChurnRates);
  engine::Debug::Log(std::to_string(remaining) + " remaining users");
  const int left = ApplyChurn(remaining, rate);
  PrefManager::SaveInt(Tokens::RemainingUsersCountToken(), left);
  return left;
}

WinStreakRun::DividedReward WinStreakRun::DivideReward(
    const std::vector<foundation::ClaimRewardModel>& reward, int remaining) {
  const float by = static_cast<float>(std::max(1, remaining));
  DividedReward divided;
  for (const foundation::ClaimRewardModel& entry : reward) {
    foundation::ClaimRewardModel share;
    share.Type = entry.Type;
    // A share can truncate to nothing: 1000 coins among 30 give 33, but a single power-up among 30
    // gives 0, and that entry still goes into the list.
    share.value = static_cast<int>(static_cast<float>(entry.value) / by);
    if (share.Type == foundation::RewardType::coin) divided.coinAmount = share.value;
    divided.rewards.push_back(share);
  }
  return divided;
}

void WinStreakRun::SendAnalytics(const std::string& name) {
  online::SendToGameAnalyticsAndFirebase(name);
}

void WinStreakRun::RemoveButtonAndRecheck() {
  std::shared_ptr<LiveOpsSubContainer> liveOps = core_game::CoreGameServices::LiveOpsSubContainer();
  if (!liveOps) return;
  liveOps->Init();
  if (liveOps->EventButtonActivator->GetActiveButton(typeid(WinStreakEventConfig)))
    liveOps->EventButtonActivator->RemoveButton(typeid(WinStreakEventConfig));
  // Clears the finished run before the activation check starts, so the check does not meet its
  // keys.
  Tokens::ClearOneTimeUseTokensData();
  // Not awaited: the check rebuilds the button that was just destroyed.
  engine::Spawn(liveOps->EventActivator->CheckForEventsActivation());
  // The spawned check may already have run in part, so run keys written up to this point are
  // removed as well; what it writes later stays.
  Tokens::ClearOneTimeUseTokensData();
}

void WinStreakRun::WinEvent(const WinStreakEventConfig& config, const std::function<void()>& closePopup) {
  if (closePopup) closePopup();
  // The reward, the cleared run and the counted win land together or not at all.
  foundation::PrefManager::Transaction transaction;
  const DividedReward divided = DivideReward(config.winReward, RemainingUsersForReward());
  WinStreakRewardPopup* popup = nullptr;
  // A popup that cannot be shown must not cost the player the win. The exception ends here, the
  // pointer stays null and the reward is credited without a popup.
  try {
    popup = foundation::FoundationServices::PopupManager()->ShowPopup<WinStreakRewardPopup>(
        WinStreakRewardPopup::kPopupKey);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("The win streak's reward popup cannot be shown: ") + e.what());
  }
  // Just one branch credits the reward, because ClaimReward calls SaveRewards itself.
  if (popup)
    popup->ClaimReward(divided.rewards, divided.coinAmount);
  else
    WinStreakRewardPopup::SaveRewards(divided.rewards);
  RemoveButtonAndRecheck();
  // The won-run count is not a one-time key, so it came through the clearing above and can be
  // raised here.
  PrefManager::SaveInt(Tokens::WinChanceCountToken(), WonRuns() + 1);
  SendAnalytics("EVE_WinStreak_Win");
  // The count is read again and includes the win just stored: with maxWinCount 3, the third win
  // reads 3 and ends the event. The full clearing then also drops the count and the period's start
  // date.
  if (WonRuns() >= config.maxWinCount) {
    if (std::shared_ptr<LiveOpsSubContainer> liveOps = core_game::CoreGameServices::LiveOpsSubContainer()) {
      liveOps->Init();
      liveOps->EventActivator->EndEvent(config);
    }
    Tokens::ClearAllTokensData();
  }
}

// Leaves the won-run count and the start date in place, so a lost run does not undo earlier wins
// of the period.
void WinStreakRun::LoseEvent(const std::function<void()>& closePopup) {
  if (closePopup) closePopup();
  RemoveButtonAndRecheck();
  SendAnalytics("EVE_WinStreak_Lose");
}

}  // namespace live_ops
