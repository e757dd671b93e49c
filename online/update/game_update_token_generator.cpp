/*
 * Deletes the preference keys that GetAllTokens lists from the current world's store, so that list
 * decides what gets cleared.
 */
#include "online/update/game_update_token_generator.h"

#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace online {

void GameUpdateTokenGenerator::ClearAllTokenData() {
  auto& prefs = engine::World::Current().prefs();
  for (const auto& key : GetAllTokens()) prefs.DeleteKey(key);
}

}  // namespace online
