/*
 * Erases both reminder keys from the current world's preference store, looping over one list so
 * that a key added to it is cleared as well.
 */
#include "app/composition/splash_token_generator.h"

#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace foundation {

std::array<std::string, 2> SplashTokenGenerator::GetAllTokens() {
  return {SaveOneDayReminderNotificationIdToken, SaveThreeDayReminderNotificationIdToken};
}

void SplashTokenGenerator::ClearAllTokensData() {
  engine::PrefsStore& store = engine::World::Current().prefs();
  for (const std::string& token : GetAllTokens()) store.DeleteKey(token);
}

}  // namespace foundation
