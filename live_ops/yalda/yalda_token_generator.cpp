/*
 * Deletes the event's keys through PrefManager, with one transaction held open around the whole
 * list, so the keys of a call are grouped; an empty list deletes nothing.
 */
#include "live_ops/yalda/yalda_token_generator.h"

#include "foundation/prefs/pref_manager.h"

namespace live_ops {
namespace {
void DeleteAll(const std::vector<std::string>& keys) {
  foundation::PrefManager::Transaction transaction;
  for (const std::string& key : keys) foundation::PrefManager::DeleteData(key);
}
}  // namespace

void YaldaTokenGenerator::ClearAllTokensData() {
  DeleteAll(GetAllTokens());
}
void YaldaTokenGenerator::ClearOneTimeUseTokensData() {
  DeleteAll(GetOneTimeUseTokens());
}

}  // namespace live_ops
