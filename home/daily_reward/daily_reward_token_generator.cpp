/*
 * Deletes every calendar key that GetAllTokens lists, under one preferences transaction that lasts
 * until the function returns.
 */
#include "home/daily_reward/daily_reward_token_generator.h"

#include "foundation/prefs/pref_manager.h"

namespace home {

void DailyRewardTokenGenerator::ClearAllTokensData() {
  foundation::PrefManager::Transaction transaction;
  for (const std::string& key : GetAllTokens()) foundation::PrefManager::DeleteData(key);
}

}  // namespace home
