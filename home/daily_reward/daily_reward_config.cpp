/*
 * Looks a calendar day up by its index and answers the export and import calls by throwing
 * std::logic_error.
 */
#include "home/daily_reward/daily_reward_config.h"

#include <stdexcept>

namespace home {

const DailyRewardModel* DailyRewardConfig::GetDailyRewardModel(int stepId) const {
  auto day = stepRewardPairs.find(stepId);
  // The pointer leads into the map itself, so it is good only while this configuration and that
  // entry live.
  return day == stepRewardPairs.end() ? nullptr : &day->second;
}

std::string DailyRewardConfig::ExportConfig() const {
  throw std::logic_error("DailyRewardConfig::ExportConfig is not implemented");
}

void DailyRewardConfig::ImportConfig(const std::string&) {
  throw std::logic_error("DailyRewardConfig::ImportConfig is not implemented");
}

std::string DailyRewardConfig::ExportEscapedConfig() const {
  throw std::logic_error("DailyRewardConfig::ExportEscapedConfig is not implemented");
}

}  // namespace home
