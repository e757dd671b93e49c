/*
 * Decides once per object whether a calendar day is due and shows the popup for it. The
 * constructor spawns Setup, which gets the configuration, asks GetState for the day index and
 * opens the popup unless the answer is -1. The decision rests on two stored values, the moment of
 * the last offer and the index of the next day, and both are rewritten as soon as a day is worked
 * out.
 */
#include "home/daily_reward/daily_reward_logic.h"

#include <algorithm>

#include "foundation/clock/time_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/format_error.h"
#include "foundation/utils/time_utils.h"
#include "home/daily_reward/daily_reward_config.h"
#include "home/daily_reward/daily_reward_popup.h"
#include "home/daily_reward/daily_reward_token_generator.h"
#include "online/remote_config/remote_config_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/world.h"

namespace home {
namespace {

using foundation::PrefManager;
using Tokens = DailyRewardTokenGenerator;

int64_t StoredStart() {
  try {
    return PrefManager::LoadLong(Tokens::StartDateToken, 0);
  } catch (const foundation::FormatError&) {
    // Unreadable counts as empty: far enough back that the cycle starts again.
    return 0;
  }
}

}  // namespace

DailyRewardLogic::DailyRewardLogic(engine::Ref<engine::GameObject> scene) {
  _check = engine::Spawn(scene, Setup());
}

DailyRewardLogic::~DailyRewardLogic() {
  // Setup calls members of this object after it has waited, so it must not resume once the object
  // is gone.
  _check.Cancel();
}

engine::Task<> DailyRewardLogic::Setup() {
  std::shared_ptr<DailyRewardConfig> config;
  if (auto remote = online::OnlineServices::RemoteConfigManager())
    config = co_await remote->GetRemoteConfigAsync<DailyRewardConfig>(DailyRewardConfig::Key);
  else
    config = engine::World::Current().assets().Load<DailyRewardConfig>(DailyRewardConfig::Key);
  // The configuration comes first because GetState uses the day up: if loading throws, nothing has
  // been spent yet.
  const int state = co_await GetState();
  if (state == -1) co_return;
  auto* popup = foundation::FoundationServices::PopupManager()->ShowPopupByForce<DailyRewardPopup>(
      DailyRewardPopup::PopupKey);
  if (popup) popup->Setup(std::move(config), state);
}

engine::Task<int> DailyRewardLogic::GetState() {
  const int64_t now = co_await foundation::FoundationServices::TimeManager()->GetOnlineEpochTime();
  if (!PrefManager::HasData(Tokens::StartDateToken)) {
    // No calendar on the first day of play.
    PrefManager::SaveLong(Tokens::StartDateToken, now);
    co_return -1;
  }
  co_return CalculateState(foundation::DateTime(now, foundation::DateTimeKind::Utc));
}

// With a start of Monday 10:00 UTC, Monday 23:00 gives -1, Tuesday 00:00 offers the next day,
// Wednesday 09:00 (47 hours) still continues the cycle, and Wednesday 10:00 (48 hours) starts it
// again. A time before the stored start gives -1 too.
int DailyRewardLogic::CalculateState(foundation::DateTime currentTime) {
  const int64_t now = currentTime.Ticks();
  const int64_t start = StoredStart();
  // Measured from the stored moment, not by calendar dates.
  if (foundation::TimeSpan{now - start}.TotalDays() >= 2.0) return ResetState(now);
  // Until the end of the start's UTC date, that is the first moment of the day after it: a visit in
  // the last second of the start's own day is still that day.
  const foundation::TimeSpan remaining{foundation::TimeUtils::GetStartOfDayEpoch(start) +
                                       foundation::TimeSpan::TicksPerDay - now};
  return DetectState(remaining, now);
}

int DailyRewardLogic::ResetState(int64_t onlineTime) {
  PrefManager::Transaction reset;
  // The deletes must come before the saves, or they could wipe the new values.
  for (const std::string& key : Tokens::GetAllTokens()) PrefManager::DeleteData(key);
  // Day 0 is being offered now, so the next index stored is 1.
  PrefManager::SaveInt(Tokens::SequenceDayCountToken, 1);
  PrefManager::SaveLong(Tokens::StartDateToken, onlineTime);
  return 0;
}

int DailyRewardLogic::DetectState(foundation::TimeSpan remainingTimeUntilEndOfDay, int64_t currentTime) {
  // Exactly at midnight the remainder is 0, which already counts as the new day.
  if (remainingTimeUntilEndOfDay.ticks > 0) return -1;
  return GetSequenceDayCount(currentTime);
}

// Returns the stored index and stores the one after it: 6 returns 6 and stores 7, then 7 is out of
// range, so the next offer returns 0 and stores 1. The start moves to this offer, so the next wait
// is measured from here.
int DailyRewardLogic::GetSequenceDayCount(int64_t onlineTime) {
  int n = PrefManager::LoadInt(Tokens::SequenceDayCountToken, 0);
  if (n < 0 || n >= kCycleDays) n = 0;
  PrefManager::Transaction offered;
  PrefManager::SaveInt(Tokens::SequenceDayCountToken, n + 1);
  PrefManager::SaveLong(Tokens::StartDateToken, onlineTime);
  return n;
}

}  // namespace home
