/*
 * Tests when the game replaces its local data with the cloud copy, and what happens around it. A
 * restore starts from the fresh-install check, which compares levels while the recovery flag is
 * set, or from the server's demand, which does not compare them. A success writes the copy's
 * values, uploads the restored state, answers the demand and restarts the game; a failure must
 * leave the device, the flags and the copy untouched. The tests set up device and server, mark the
 * running tasks as idle, start a check, and wait for the task count to fall back before looking at
 * the results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "content/sound/sound_templates.h"
#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/sound/sound_player.h"
#include "foundation/sound/sound_type.h"
#include "online/recovery/game_recovery_controller.h"
#include "online/remote_config/remote_config_manager.h"
#include "online/recovery/game_recovery_manager.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/media/audio_device.h"
#include "tests/online/cloud_fixture.h"

namespace {

using foundation::MainContainer;
using foundation::PrefManager;
using online::GameRecoveryManager;

// A copy as the game writes it, of the three kinds the restore distinguishes.
std::string CopyWithScore(std::optional<int> score, int coins = 5000) {
  // Without a score the PlayerScore item is left out entirely, which differs from a level of 0.
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  if (score) items.push_back({{"Key", "PlayerScore"}, {"Value", {{"Data", *score}}}});
  items.push_back({{"Key", "PlayerCoin"}, {"Value", {{"Data", coins}}}});
  items.push_back({{"Key", "CohortName"}, {"Value", {{"Data", "cloud"}}}});
  // One half is exact in binary, so the restored float can be compared with 0.5f for equality.
  items.push_back({{"Key", "MusicVolume"}, {"Value", {{"Data", 0.5}}}});
  return nlohmann::ordered_json{{"items", items}}.dump();
}

class RecoveryTest : public cloudtest::CloudTest {
 protected:
  void TearDown() override {
    // The audio device is shared by the whole process, so music started by one test would play on
    // into the next.
    platform::AudioDevice::Shared().StopAll();
    CloudTest::TearDown();
  }
  // The first run's state: its starting inventory, its level and the recovery flag.
  void FreshInstall(int score) {
    PrefManager::SaveInt("PlayerCoin", 1000);
    PrefManager::SaveInt("PlayerScore", score);
    PrefManager::SaveBool("RecoveryToken", true);
  }
  bool Flag() { return PrefManager::LoadBool("RecoveryToken", false); }
  int Score() { return PrefManager::LoadInt("PlayerScore", -1); }
  int Coins() { return PrefManager::LoadInt("PlayerCoin", -1); }
  // The idle mark is taken before the manager exists, so whatever its checks start is counted as
  // work that Settle must wait for. Call it after StartServer, whose lasting tasks belong to the
  // idle count.
  std::shared_ptr<GameRecoveryManager> NewManager() {
    MarkIdle();
    auto manager = std::make_shared<GameRecoveryManager>();
    // The container shares the manager with the caller, whose own pointer keeps it alive after a
    // restart empties this slot.
    foundation::MainMenuContainer::GameRecoveryManager() = manager;
    return manager;
  }
  void Spawn(engine::Task<> task) { _harness.world().tasks().Spawn(std::move(task)); }
  // What runs for good from here on (the network's pump), before the flows under test start.
  void MarkIdle() { _idle = _harness.world().tasks().RunningCount(); }
  // Until every flow started since, the ones the recovery starts without waiting included, has ended.
  bool Settle() {
    // At most, not exactly, because a task that was running at the mark may have ended since.
    return RunUntil([this] { return _harness.world().tasks().RunningCount() <= _idle; });
  }
  // Reading the copy is a POST on this route, so the method does not mean a write.
  int Downloads() const { return CountRequests("POST", "/v2/storage"); }
  int DemandClears() const { return CountRequests("POST", "/v2/rpc/write_game_data_model"); }

  // The task count at the last MarkIdle; it must be taken anew before the flows of each test
  // start.
  size_t _idle = 0;
};

// The device is at level 0 and the copy at 12, so the copy wins. The test follows the restore to
// its end: values of three kinds, the restart, the clean-up of the old run and the upload.
TEST_F(RecoveryTest, AFreshInstallBehindItsCopyRestoresItAndRestarts) {
  StartServer();
  SeedCopy(CopyWithScore(12));
  FreshInstall(0);
  content::RegisterSoundTemplates(_harness.world().assets());
  engine::Instantiate("SoundPlayer");
  foundation::SoundPlayer* sound = MainContainer::SoundPlayer().Get();
  // Music has to be playing before the restore, or its silence afterwards would prove nothing.
  Await(MainContainer::SoundManager()->PlayMusicByType(foundation::SoundType::MainManuMainTheme, true));
  ASSERT_TRUE(sound->musicSource->isPlaying());
  engine::GameObject* leftover = engine::GameObject::Create("KeptAcrossLoads");
  // This object would survive an ordinary scene load, so its disappearance shows that the restart
  // does more than load a scene.
  engine::DontDestroyOnLoad(leftover);
  engine::Ref<engine::GameObject> leftoverRef(leftover);
  auto servicesBefore = MainContainer::DataManager();
  // The request counts checked at the end start from here, without those of the set-up.
  _server->ClearRequests();

  auto manager = NewManager();
  // Started without waiting for its result, since the restart happens inside this flow. Settle
  // then waits for it and for the tasks it leaves behind.
  Spawn(manager->CheckForInitGameRecovery());
  ASSERT_TRUE(Settle());

  EXPECT_EQ(Score(), 12);
  EXPECT_EQ(Coins(), 5000);
  EXPECT_EQ(PrefManager::LoadString("CohortName", ""), "cloud");
  EXPECT_EQ(PrefManager::LoadFloat("MusicVolume", 0), 0.5f);
  EXPECT_FALSE(Flag());
  EXPECT_EQ(_bootLoads, 1);
  EXPECT_EQ(_harness.world().scenes().GetActiveScene()->buildIndex(), 0);
  EXPECT_NE(MainContainer::DataManager(), servicesBefore) << "the services were made again";
  EXPECT_FALSE(foundation::MainMenuContainer::GameRecoveryManager());
  EXPECT_FALSE(sound->musicSource->isPlaying()) << "the sounds were stopped";
  EXPECT_EQ(MainContainer::SoundPlayer().Get(), sound) << "the kept singleton survives the restart";
  EXPECT_FALSE(leftoverRef) << "what survived scene loads without being kept is gone";

  EXPECT_EQ(Uploads(), 1) << "the restored state went back up";
  auto uploaded = nlohmann::json::parse(*ServerCopy());
  // Comparing parsed values ignores the order of members and the spacing, though the order of the
  // items still counts.
  EXPECT_EQ(uploaded, nlohmann::json::parse(Backup().BuildCloudCopy()));
  EXPECT_EQ(DemandClears(), 1) << "one restore answers the server's demand too";
  EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);
}

// A situation in which the fresh-install check must keep the local data. An empty copy means that
// the server has none, and uploads tells whether the local state should then be sent.
struct KeptCase {
  const char* name;
  std::optional<std::string> copy;
  int localScore;
  bool uploads;
};

class RecoveryKeepsLocalTest : public RecoveryTest, public ::testing::WithParamInterface<KeptCase> {};

// The flag is cleared although nothing was restored, because the question has been answered: the
// device's data stays, and later menus need not ask again.
TEST_P(RecoveryKeepsLocalTest, NoRestoreAndTheFlagIsCleared) {
  const KeptCase& c = GetParam();
  StartServer();
  if (c.copy) SeedCopy(*c.copy);
  FreshInstall(c.localScore);
  _server->ClearRequests();

  auto manager = NewManager();
  Await(manager->CheckForInitGameRecovery());
  ASSERT_TRUE(Settle());

  EXPECT_FALSE(Flag());
  EXPECT_EQ(Score(), c.localScore);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(_bootLoads, 0);
  EXPECT_EQ(Uploads(), c.uploads ? 1 : 0);
  // Where no upload is expected the server had no copy to begin with, and the check must not
  // create one.
  if (c.uploads)
    EXPECT_EQ(ServerCopy(), Backup().BuildCloudCopy()) << "the local state replaced the copy";
  else
    EXPECT_FALSE(ServerCopy());
}

// A restore needs a copy with a strictly higher level: 12 against 12 and 3 against 7 both keep the
// device. A missing level, or "12" stored as text, does not count as a level, so even a device at
// 0 keeps its data and replaces the copy.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryKeepsLocalTest,
    ::testing::Values(KeptCase{"EqualLevels", CopyWithScore(12), 12, true},
                      KeptCase{"LocalAhead", CopyWithScore(3), 7, true},
                      KeptCase{"CopyWithoutALevel", CopyWithScore(std::nullopt), 0, true},
                      KeptCase{"LevelOfAnotherKind",
                               std::string(R"({"items":[{"Key":"PlayerScore","Value":{"Data":"12"}}]})"), 0,
                               true},
                      KeptCase{"NoCopy", std::nullopt, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// How a failing recovery was reached.
enum class Road { FreshInstall, ServerDemand, Direct };

// One way for a restore to fail: which call started it, and whether the download breaks or the
// copy itself cannot be used.
struct FailureCase {
  const char* name;
  Road road;
  // The copy on the server; the download of it fails unless `readFails` is false.
  std::string copy;
  bool readFails;
};

class RecoveryFailureTest : public RecoveryTest, public ::testing::WithParamInterface<FailureCase> {};

// The device starts at level 0 with 1000 coins and the copies promise level 12, so a restore that
// stopped halfway would show in the score.
TEST_P(RecoveryFailureTest, LeavesTheFlagsTheLocalDataAndTheCopyAsTheyWere) {
  const FailureCase& c = GetParam();
  StartServer();
  SeedCopy(c.copy);
  // The flag and the demand are never set together, so each case has one reason to recover and can
  // show that this reason is still there afterwards.
  const bool flag = c.road != Road::ServerDemand;
  FreshInstall(0);
  // Replaces the true that FreshInstall has just stored.
  PrefManager::SaveBool("RecoveryToken", flag);
  const bool demand = c.road == Road::ServerDemand;
  _server->SetShouldFetchData(UserId(), demand);
  _server->ClearRequests();
  // Without the fault the download succeeds, and it is the content of the copy that makes the
  // restore fail.
  if (c.readFails) {
    devserver::RouteFault fault;
    fault.route = "POST /v2/storage";
    fault.status = 500;
    _server->AddFault(fault);
  }

  auto manager = NewManager();
  switch (c.road) {
    case Road::FreshInstall:
      Spawn(manager->CheckForInitGameRecovery());
      break;
    case Road::ServerDemand:
      Spawn(manager->CheckForForceGameRecovery());
      break;
    case Road::Direct:
      // Called directly, the restore throws to its caller, so it is awaited here to catch the
      // failure.
      EXPECT_ANY_THROW(Await(manager->RecoverData()));
      break;
  }
  ASSERT_TRUE(Settle());
  // A lower bound, because the roads differ in how often they read: the fresh-install check reads
  // the copy once to compare levels, and its restore reads it again.
  EXPECT_GE(Downloads(), 1) << "a download was tried";
  // Removed before the server's state is examined, so the injected error cannot disturb those
  // checks.
  _server->ClearFaults();

  EXPECT_EQ(Flag(), flag);
  EXPECT_EQ(ServerDemands(), demand);
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(_bootLoads, 0);
  EXPECT_EQ(Uploads(), 0) << "nothing replaced the copy";
  EXPECT_EQ(ServerCopy(), c.copy);
  EXPECT_FALSE(manager->recovering()) << "a later attempt may try again";
}

// The last two copies download well. In one, PlayerCoin has no Value after a good PlayerScore of
// 12, so applying items one by one would leave a mix. In the other, PlayerScore appears twice,
// with 12 and 13, and the copy is refused rather than one of them chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryFailureTest,
    ::testing::Values(
        FailureCase{"FreshInstallDownloadFails", Road::FreshInstall, CopyWithScore(12), true},
        FailureCase{"ServerDemandDownloadFails", Road::ServerDemand, CopyWithScore(12), true},
        FailureCase{"RecoveryDownloadFails", Road::Direct, CopyWithScore(12), true},
        FailureCase{"FreshInstallCopyNotWhole", Road::FreshInstall,
                    R"({"items":[{"Key":"PlayerScore","Value":{"Data":12}},{"Key":"PlayerCoin"}]})", false},
        FailureCase{
            "FreshInstallCopyUnparsable", Road::FreshInstall,
            R"({"items":[{"Key":"PlayerScore","Value":{"Data":12}},{"Key":"PlayerScore","Value":{"Data":13}}]})",
            false}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing can be restored here, so the check withdraws the demand itself and leaves level 4 in
// place.
TEST_F(RecoveryTest, ADemandWithoutACopyIsAnsweredWithoutARestore) {
  StartServer();
  FreshInstall(4);
  PrefManager::SaveBool("RecoveryToken", false);
  _server->SetShouldFetchData(UserId(), true);

  auto manager = NewManager();
  Await(manager->CheckForForceGameRecovery());
  EXPECT_FALSE(ServerDemands()) << "else every level start would stop at the demand";
  EXPECT_EQ(Score(), 4);
  EXPECT_EQ(_bootLoads, 0);
}

// Both reasons to recover hold at once: the flag with a lower local level, and the server's
// demand. The menu starts both checks, and they must share one restore.
TEST_F(RecoveryTest, TheTwoChecksOfTheMainMenuRecoverOnce) {
  StartServer();
  SeedCopy(CopyWithScore(12));
  FreshInstall(0);
  _server->SetShouldFetchData(UserId(), true);
  // The start-up has fetched the remote configuration before the main menu asks for it.
  Await(foundation::MainContainer::RemoteConfigManager()->FetchAllData(true));
  _server->ClearRequests();
  // The container is created first, so it is there when the controller is added.
  _harness.world().scenes().Register("Menu", -1, [](engine::Scene&) {
    engine::GameObject::Create("MainMenuContainer")->AddComponent<foundation::MainMenuContainer>();
    engine::GameObject::Create("GameRecoveryController")->AddComponent<online::GameRecoveryController>();
  });

  // Called directly because the menu scene makes its own manager and NewManager is not used. It
  // has to come before LoadScene, which starts the flows to be waited for.
  MarkIdle();
  _harness.world().scenes().LoadScene("Menu");
  ASSERT_TRUE(Settle());

  EXPECT_EQ(_bootLoads, 1) << "one restart";
  EXPECT_EQ(Score(), 12);
  EXPECT_FALSE(Flag());
  EXPECT_EQ(Downloads(), 2) << "the fresh-install check's and its restore's, none for the demand";
  EXPECT_EQ(Uploads(), 1);
  EXPECT_FALSE(ServerDemands()) << "the restore answered the demand";
}

// The device is ahead, 9 against 3, which would stop the fresh-install check. A demand skips that
// comparison, so the player goes back to level 3 and 40 coins.
TEST_F(RecoveryTest, AServerDemandRestoresTheCopyOverLocalProgress) {
  StartServer();
  SeedCopy(CopyWithScore(3, 40));
  FreshInstall(9);
  PrefManager::SaveBool("RecoveryToken", false);
  _server->SetShouldFetchData(UserId(), true);

  auto manager = NewManager();
  // Asking does not use the demand up: the check on the next line still finds it and restores.
  EXPECT_TRUE(Await(manager->ShouldRecoverData()));
  Spawn(manager->CheckForForceGameRecovery());
  ASSERT_TRUE(Settle());

  EXPECT_EQ(Score(), 3);
  EXPECT_EQ(Coins(), 40);
  EXPECT_EQ(_bootLoads, 1);
  EXPECT_FALSE(ServerDemands());
}

TEST_F(RecoveryTest, WithoutAServerTheChecksChangeNothing) {
  // Nothing listens on this port, so connecting fails. The configuration must be written before
  // the data manager is initialised below, in place of StartServer.
  WriteAsset("NakamaConfig",
             R"({"serverKey":"k","host":"127.0.0.1","port":)" + std::to_string(nettest::ClosedPort()) + "}");
  PrefManager::SaveString("PlayerUniqueId", cloudtest::kUniqueId);
  MainContainer::DataManager()->Initialize();
  FreshInstall(0);

  auto manager = NewManager();
  Await(manager->CheckForInitGameRecovery());
  // An unreachable server counts as no demand, so a player who is offline is not held back.
  EXPECT_FALSE(Await(manager->ShouldRecoverData()));
  Await(manager->CheckForForceGameRecovery());
  // Unlike a server that has no copy, a failed question leaves the flag set.
  EXPECT_TRUE(Flag()) << "the next main menu asks again";
  EXPECT_EQ(_bootLoads, 0);
}

}  // namespace
