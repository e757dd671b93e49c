/*
 * Asks the current world's asset store to unload unused assets; referenced ones stay loaded.
 */
#include "foundation/utils/addressables_utility.h"

#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace foundation {

void AddressablesUtility::ReloadAddressablesAsync() {
  engine::World::Current().assets().UnloadUnusedAssets();
}

}  // namespace foundation
