// The play entries ask the game server whether the cloud copy must come back first: with a demand the
// restore runs and no level loads; without one the core game loads.
#include <gtest/gtest.h>

#include <string>

#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "home/play_entry/core_game_entry.h"
#include "online/recovery/game_recovery_manager.h"
#include "tests/online/cloud_fixture.h"

namespace {

using foundation::MainContainer;
using foundation::PrefManager;

// The level's load count here and the fixture's restart count tell a test which way a play request
// ended.
class PlayEntryRecoveryTest : public cloudtest::CloudTest {
 protected:
  void SetUp() override {
    _harness.world().scenes().Register("CoreGame", 2, [this](engine::Scene&) { ++_coreGameLoads; });
    StartServer();
    // The device is at level 3 and the copy at 12, so the score alone shows whether the restore
    // ran.
    PrefManager::SaveInt("PlayerScore", 3);
    // With this flag off, the server's demand is what differs between the two tests.
    PrefManager::SaveBool("RecoveryToken", false);
    SeedCopy(
        R"({"items":[{"Key":"PlayerScore","Value":{"Data":12}},{"Key":"PlayerCoin","Value":{"Data":70}}]})");
    MainContainer::LoadingManager()->Init();
    // No main menu runs here to put a recovery manager in the container, so one is placed by hand.
    foundation::MainMenuContainer::GameRecoveryManager() = std::make_shared<online::GameRecoveryManager>();
  }
  void Play() {
    Await(home::CoreGameEntry::TryToLoadCoreGame());
    // The entry's task may end before the scene change happens. Waiting for either counter, with a
    // limit, makes a missing load fail an expectation instead of hanging.
    RunUntil([this] { return _coreGameLoads > 0 || _bootLoads > 0; }, 5);
  }
  int _coreGameLoads = 0;
};

TEST_F(PlayEntryRecoveryTest, ARestoreDemandedByTheServerLoadsNoLevel) {
  _server->SetShouldFetchData(UserId(), true);
  Play();
  EXPECT_EQ(_coreGameLoads, 0);
  EXPECT_EQ(_bootLoads, 1) << "the restore restarted the game";
  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", -1), 12);
}

// The server holds the same newer copy here, so its mere presence must not start a restore.
TEST_F(PlayEntryRecoveryTest, WithoutADemandTheLevelLoads) {
  _server->SetShouldFetchData(UserId(), false);
  Play();
  EXPECT_EQ(_coreGameLoads, 1);
  EXPECT_EQ(_bootLoads, 0);
  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", -1), 3);
}

}  // namespace
