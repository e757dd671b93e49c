/*
 * Works out when the next video is due and reads the last watch from the preferences, where an
 * unreadable or out-of-range value counts as no watch.
 */
#include "live_ops/hourly_advertisement/hourly_advertisement_config.h"

#include <algorithm>

#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/format_error.h"
#include "foundation/utils/time_utils.h"

namespace live_ops {

int64_t HourlyAdvertisementConfig::NextVideoTime(int64_t watchTicks) const {
  const int64_t nextDay =
      foundation::TimeUtils::GetStartOfDayEpoch(watchTicks) + foundation::TimeSpan::TicksPerDay;
  // The later of the two wins. With four hours configured, a watch at 10:00 UTC gives midnight,
  // not 14:00; one at 22:00 gives 02:00, not midnight.
  return std::max(watchTicks + hourlyAdvertisementTime.GetTimeSpan().ticks, nextDay);
}

std::string HourlyAdvertisementConfig::ExportConfig() const {
  return foundation::JsonSerializationUtility::Serialize(*this);
}

void HourlyAdvertisementTokenGenerator::ClearAllTokensData() {
  // Open for the whole loop, so the deletions go in one commit.
  foundation::PrefManager::Transaction transaction;
  for (const std::string& key : GetAllTokens()) foundation::PrefManager::DeleteData(key);
}

int64_t HourlyAdvertisementTokenGenerator::LoadWatchTime() {
  int64_t ticks = 0;
  try {
    ticks = foundation::PrefManager::LoadLong(SaveTimerToken(), 0);
  } catch (const foundation::FormatError&) {
    return 0;
  }
  // Off the calendar: as if never watched.
  return ticks < 0 || ticks > foundation::DateTime::MaxTicks ? 0 : ticks;
}

int HourlyAdvertisementTokenGenerator::WatchDay() {
  return foundation::TimeUtils::GenerateTicksUniqueCode(LoadWatchTime());
}

}  // namespace live_ops
