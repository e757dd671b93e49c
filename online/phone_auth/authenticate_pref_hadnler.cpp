/*
 * Keeps bool flags as ints straight in the current world's preferences store. SaveBool flushes
 * after its write, while the two clear methods only delete keys.
 */
#include "online/phone_auth/authenticate_pref_hadnler.h"

#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace online {
namespace {

engine::PrefsStore& Store() {
  return engine::World::Current().prefs();
}

void DeleteKeys(const std::vector<std::string>& keys) {
  for (const auto& key : keys) Store().DeleteKey(key);
}

}  // namespace

bool AuthenticatePrefHadnler::LoadBool(const std::string& key, bool defaultValue) {
  // The default travels as 1 or 0, so it passes the same comparison as a stored value.
  return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void AuthenticatePrefHadnler::SaveBool(const std::string& key, bool value) {
  Store().SetInt(key, value ? 1 : 0);
  Store().Save();
}

void AuthenticatePrefHadnler::ClearAllTokensData() {
  DeleteKeys(GetAllTokens());
}

void AuthenticatePrefHadnler::ClearOneTimeUseTokensData() {
  DeleteKeys(GetOneTimeUseTokens());
}

}  // namespace online
