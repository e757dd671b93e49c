/*
 * Erases from the preference store each key GetAllTokens lists, including keys added there later.
 */
#include "foundation/hearts/heart_token_generator.h"

#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace foundation {

void HeartTokenGenerator::ClearAllTokensData() {
  auto& store = engine::World::Current().prefs();
  for (const auto& key : GetAllTokens()) store.DeleteKey(key);
}

}  // namespace foundation
