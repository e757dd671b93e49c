/*
 * Deletes the keys directly from the engine's store; without the flag, the next video goes to
 * Adivery.
 */
#include "online/ads/adv_token_generator.h"

#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace online {

void AdvTokenGenerator::ClearAllTokensData() {
  auto& store = engine::World::Current().prefs();
  for (const auto& key : GetAllTokens()) store.DeleteKey(key);
}

}  // namespace online
