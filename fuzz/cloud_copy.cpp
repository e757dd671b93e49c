// A cloud copy being restored over the player's data, and the player's data then read back as the
// game reads it at start: the counts, the pending level gains, and their credit.
#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "fuzz/fuzz_support.h"
#include "home/core_changes/player_recent_core_changed_data_store.h"
#include "online/backup/back_up_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshWorld();
  bool restored = false;
  fuzz::Refusable([&] {
    online::BackUpManager::RestoreFromCopy(std::string(fuzz::Text(data, size)));
    restored = true;
  });
  if (!restored) return 0;
  foundation::MainContainer::ResetForTests();
  foundation::DataManager& player = *foundation::MainContainer::DataManager();
  fuzz::Refusable([&] {
    player.Initialize();
    (void)(player.PlayerScore() + 1);
    (void)(player.PlayerHeart() - 1);
    (void)player.UnlimitedHeartTime();
    (void)player.PurchasedAvatars();
    home::PlayerRecentCoreChangedData gains = home::PlayerRecentCoreChangedDataStore::Load();
    home::PlayerRecentCoreChangedDataStore::Credit(gains);
  });
  return 0;
}
