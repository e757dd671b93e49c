/*
 * Wipes the race's stored state in one transaction; callers may hold their own, so transactions
 * have to nest.
 */
#include "live_ops/shop_race/shop_race_token_generator.h"

#include "foundation/prefs/pref_manager.h"

namespace live_ops {

void ShopRaceTokenGenerator::ClearAllTokenData() {
  foundation::PrefManager::Transaction transaction;
  for (const std::string& key : GetAllTokens()) foundation::PrefManager::DeleteData(key);
}

}  // namespace live_ops
