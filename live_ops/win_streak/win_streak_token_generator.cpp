#include "live_ops/win_streak/win_streak_token_generator.h"

#include "foundation/prefs/pref_manager.h"

namespace live_ops {

namespace {
void DeleteAll(const std::vector<std::string>& keys) {
  // One commit: a kill never leaves half a run behind.
  foundation::PrefManager::Transaction transaction;
  for (const std::string& key : keys) foundation::PrefManager::DeleteData(key);
}
}  // namespace

void WinStreakTokenGenerator::ClearOneTimeUseTokensData() {
  DeleteAll(GetOneTimeUseTokens());
}
void WinStreakTokenGenerator::ClearAllTokensData() {
  DeleteAll(GetAllTokens());
}

}  // namespace live_ops
