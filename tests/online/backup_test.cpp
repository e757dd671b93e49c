/*
 * Pins down the text of the cloud copy, which prefs go into it, and what a restore may change.
 * Most tests stay offline: they save through PrefManager, build the copy from its key registry, or
 * hand text to the static RestoreFromCopy. The last two start the server and go through the
 * fixture's backup. Values live in the world's prefs store while PrefManager keeps the registry in
 * memory, so a test that swaps the store resets PrefManager too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/prefs/pref_manager.h"
#include "online/backup/back_up_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"
#include "tests/online/cloud_fixture.h"

namespace {

using foundation::PrefManager;
using online::BackUpManager;

class BackupTest : public cloudtest::CloudTest {
 protected:
  engine::PrefsStore& Store() { return _harness.world().prefs(); }
  // A device that has never run: an empty store and no registry in memory.
  void FreshDevice() {
    // Without the reset, the registry in memory would go on listing the previous store's keys
    // against an empty store.
    PrefManager::ResetForTests();
    _harness.world().SetPrefs(std::make_unique<engine::MemoryPrefs>());
  }
  BackUpManager _backup;
};

TEST_F(BackupTest, TheCopyIsTheRegistryInOrderWithEachValueWrapped) {
  // An empty exclusion list in the test's own asset folder, which the fixture searches ahead of
  // the game's, so the shipped list has no say in what appears.
  WriteAsset("BackupConfig", R"({"ExcludedKeys":[]})");
  PrefManager::SaveInt("PlayerCoin", 1000);
  PrefManager::SaveString("CohortName", "default");
  EXPECT_EQ(
      _backup.BuildCloudCopy(),
      R"({"items":[{"Key":"PlayerCoin","Value":{"Data":1000}},{"Key":"CohortName","Value":{"Data":"default"}}]})");
}

TEST_F(BackupTest, TheCopyCarriesWhatTheRegistryRecordsAndNothingElse) {
  PrefManager::SaveBool("FirstOpen", true);      // an "int"
  PrefManager::SaveLong("HeartEnd", 1LL << 40);  // a "string" of decimal text
  PrefManager::SaveInt("Deleted", 7);
  PrefManager::DeleteData("Deleted");  // still registered: the copy carries its default
  PrefManager::SaveInt("Retyped", 1);
  PrefManager::SaveString("Retyped", "text");   // the first kind written wins, so it reads as the int default
  Store().SetInt("PlayerLuckyPlantNumber", 9);  // written past the registry
  // Comparing parsed JSON ignores the order of members inside an object but still holds the items
  // to the order in which their keys were first saved.
  EXPECT_EQ(nlohmann::json::parse(_backup.BuildCloudCopy()), nlohmann::json::parse(R"({"items":[
      {"Key":"FirstOpen","Value":{"Data":1}},
      {"Key":"HeartEnd","Value":{"Data":"1099511627776"}},
      {"Key":"Deleted","Value":{"Data":0}},
      {"Key":"Retyped","Value":{"Data":0}}]})"));
}

TEST_F(BackupTest, AnUnreadableRegistryIsRebuiltFromTheStoredKeysBeforeTheNextCopy) {
  WriteAsset("BackupConfig", R"({"ExcludedKeys":[]})");
  PrefManager::SaveInt("PlayerCoin", 1200);
  PrefManager::SaveFloat("MusicVolume", 0.5f);
  PrefManager::SaveString("CohortName", "b");
  PrefManager::SaveLong("Time", 42);
  // The next process finds the registry damaged.
  PrefManager::ResetForTests();
  // The text stops after a colon and can't be parsed, while the four values themselves are still
  // in the store.
  Store().SetString(PrefManager::AllPrefKeyTypePairsKey, "{\"PlayerCoin\":");
  engine::LogCapture log;
  // This save must not leave a registry that lists PlayerStar alone; the four older keys have to
  // be found again from the store.
  PrefManager::SaveInt("PlayerStar", 3);  // a write of this run, before the backup
  const auto copy = nlohmann::json::parse(_backup.BuildCloudCopy());
  // The recovered keys come in alphabetical order, not the order they were saved in, and
  // PlayerStar follows them as the key added in this run. Kinds are recovered as stored, so the
  // long under Time returns as the text "42".
  EXPECT_EQ(copy, nlohmann::json::parse(R"({"items":[
      {"Key":"CohortName","Value":{"Data":"b"}},
      {"Key":"MusicVolume","Value":{"Data":0.5}},
      {"Key":"PlayerCoin","Value":{"Data":1200}},
      {"Key":"Time","Value":{"Data":"42"}},
      {"Key":"PlayerStar","Value":{"Data":3}}]})"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(PrefManager::GetAllPrefKeyTypePairs(), Store().GetString(PrefManager::AllPrefKeyTypePairsKey))
      << "the rebuilt registry is stored, so the next process reads it";
}

// Only the exact key goes: the shorter Player, the longer PlayerCoinBonus and the lower-case
// playercoin all stay, so matching is neither by prefix nor blind to case.
TEST_F(BackupTest, ExcludedKeysAreMatchedWhole) {
  WriteAsset("BackupConfig", R"({"ExcludedKeys":["PlayerCoin"]})");
  for (const char* key : {"Player", "PlayerCoin", "PlayerCoinBonus", "playercoin"})
    PrefManager::SaveInt(key, 1);
  std::vector<std::string> keys;
  const auto copy = nlohmann::json::parse(_backup.BuildCloudCopy());
  for (const auto& item : copy.at("items")) keys.push_back(item.at("Key"));
  EXPECT_EQ(keys, (std::vector<std::string>{"Player", "PlayerCoinBonus", "playercoin"}));
}

// No BackupConfig is written here, so the exclusion list is the one found in the game's own
// assets.
TEST_F(BackupTest, TheShippedListKeepsTheLoginIdOffTheServer) {
  PrefManager::SaveString("PlayerUniqueId", "secret-device-id");
  PrefManager::SaveInt("PlayerScore", 3);
  EXPECT_EQ(_backup.BuildCloudCopy(), R"({"items":[{"Key":"PlayerScore","Value":{"Data":3}}]})");
}

TEST_F(BackupTest, FloatsAreWrittenWithAFractionAndComeBackAsFloats) {
  PrefManager::SaveFloat("Half", 1.5f);
  // The fraction is what tells the kinds apart on the way back: 2.0 is restored as a float,
  // whereas Count's plain 2 is restored as an int.
  PrefManager::SaveFloat("Whole", 2.0f);
  // 0.1f widened to double is about 0.10000000149, so the copy has to be written with float
  // precision to read 0.1.
  PrefManager::SaveFloat("Tenth", 0.1f);
  PrefManager::SaveInt("Count", 2);
  PrefManager::SaveLong("Long", -5);
  std::string copy = _backup.BuildCloudCopy();
  EXPECT_EQ(copy, R"({"items":[{"Key":"Half","Value":{"Data":1.5}},{"Key":"Whole","Value":{"Data":2.0}},)"
                  R"({"Key":"Tenth","Value":{"Data":0.1}},{"Key":"Count","Value":{"Data":2}},)"
                  R"({"Key":"Long","Value":{"Data":"-5"}}]})");

  // Store and registry are both emptied, so what is read below can only have come from the copy.
  FreshDevice();
  BackUpManager::RestoreFromCopy(copy);
  EXPECT_EQ(PrefManager::LoadFloat("Half", 0), 1.5f);
  EXPECT_EQ(PrefManager::LoadFloat("Whole", 0), 2.0f);
  EXPECT_EQ(PrefManager::LoadFloat("Tenth", 0), 0.1f);
  EXPECT_EQ(PrefManager::LoadInt("Count", 0), 2);
  EXPECT_EQ(PrefManager::LoadLong("Long", 0), -5);
  // The registry is rebuilt from the JSON type of each value, in the copy's order. A long travels
  // as text, hence the kind "string" for Long.
  EXPECT_EQ(
      PrefManager::GetAllPrefKeyTypePairs(),
      R"({"items":[{"Key":"Half","Value":"float"},{"Key":"Whole","Value":"float"},)"
      R"({"Key":"Tenth","Value":"float"},{"Key":"Count","Value":"int"},{"Key":"Long","Value":"string"}]})");
  EXPECT_EQ(Store().GetString(PrefManager::AllPrefKeyTypePairsKey, ""), PrefManager::GetAllPrefKeyTypePairs())
      << "the registry reached the store with the values";
  EXPECT_EQ(_backup.BuildCloudCopy(), copy) << "a restored device backs up the same copy";
}

TEST_F(BackupTest, ValuesOfNoStoredKindAreSkippedAndTheRestRestored) {
  PrefManager::SaveInt("LocalOnly", 4);
  // 4294967296 is 2 to the power 32, too large for a 32-bit int. AllPrefKeyTypePairs holds an
  // ordinary string, as CohortName does, so it is turned down for its key and not for its value.
  BackUpManager::RestoreFromCopy(R"({"items":[
      {"Key":"Flag","Value":{"Data":true}},
      {"Key":"PlayerCoin","Value":{"Data":250}},
      {"Key":"Nothing","Value":{"Data":null}},
      {"Key":"Nested","Value":{"Data":{"a":1}}},
      {"Key":"List","Value":{"Data":[1]}},
      {"Key":"TooBig","Value":{"Data":4294967296}},
      {"Key":"AllPrefKeyTypePairs","Value":{"Data":"{}"}},
      {"Key":"CohortName","Value":{"Data":"default"}}]})");
  for (const char* key : {"Flag", "Nothing", "Nested", "List", "TooBig", "AllPrefKeyTypePairs"}) {
    EXPECT_TRUE(_log.Contains(std::string("Unsupported type for ") + key)) << key;
    EXPECT_FALSE(PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey(key)) << key;
  }
  EXPECT_FALSE(Store().HasKey("Flag"));
  EXPECT_EQ(PrefManager::LoadInt("PlayerCoin", 0), 250);
  EXPECT_EQ(PrefManager::LoadString("CohortName", ""), "default");
  EXPECT_EQ(PrefManager::LoadInt("LocalOnly", 0), 4) << "keys the copy lacks are left alone";
}

TEST_F(BackupTest, ARestoreLeavesWhatUploadsExcludeAsTheDeviceHasIt) {
  // The shipped exclusions, and a copy from before them that carries another device's id and its
  // signed-in flag: this device keeps its own.
  PrefManager::SaveString("PlayerUniqueId", "this-device");
  PrefManager::SaveInt("PlayerCoin", 5);
  // Excluded and ordinary keys are mixed on purpose: the first two items are passed over one by
  // one, and the two after them must still be written.
  BackUpManager::RestoreFromCopy(R"({"items":[
      {"Key":"PlayerUniqueId","Value":{"Data":"other-device"}},
      {"Key":"Phone_Authenticated_Token","Value":{"Data":1}},
      {"Key":"PlayerCoin","Value":{"Data":250}},
      {"Key":"PlayerScore","Value":{"Data":7}}]})");
  EXPECT_EQ(PrefManager::LoadString("PlayerUniqueId", ""), "this-device");
  EXPECT_FALSE(Store().HasKey("Phone_Authenticated_Token"));
  EXPECT_EQ(PrefManager::LoadInt("PlayerCoin", 0), 250);
  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", 0), 7);
  EXPECT_FALSE(PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey("Phone_Authenticated_Token"))
      << "the flag stays out of the registry";
}

TEST_F(BackupTest, ACopyThatIsNotWholeIsRefusedWithTheLocalDataAsItWas) {
  struct Case {
    const char* name;
    const char* copy;
  };
  // Each text opens with a sound item that would set PlayerCoin to 9. Finding 1000 afterwards
  // shows that the whole copy is checked before the first write, not item by item.
  const Case cases[] = {
      {"an element without a value",
       R"({"items":[{"Key":"PlayerCoin","Value":{"Data":9}},{"Key":"PlayerStar"}]})"},
      {"a value that is not an object",
       R"({"items":[{"Key":"PlayerCoin","Value":{"Data":9}},{"Key":"PlayerStar","Value":5}]})"},
      {"a value without data",
       R"({"items":[{"Key":"PlayerCoin","Value":{"Data":9}},{"Key":"PlayerStar","Value":{}}]})"},
      {"a key given twice",
       R"({"items":[{"Key":"PlayerCoin","Value":{"Data":9}},{"Key":"PlayerCoin","Value":{"Data":8}}]})"},
      {"a text cut short", R"({"items":[{"Key":"PlayerCoin","Value":{"Data":9}},{"Key":"Pla)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty device, so one case can't hide or cause a failure in the
    // next.
    FreshDevice();
    PrefManager::SaveInt("PlayerCoin", 1000);
    const std::string registry = PrefManager::GetAllPrefKeyTypePairs();
    EXPECT_ANY_THROW(BackUpManager::RestoreFromCopy(c.copy));
    EXPECT_EQ(PrefManager::LoadInt("PlayerCoin", 0), 1000);
    EXPECT_FALSE(Store().HasKey("PlayerStar"));
    EXPECT_EQ(PrefManager::GetAllPrefKeyTypePairs(), registry);
  }
}

// A store whose batch writes fail once `refuse` is set, as a disk that has filled up would make them.
class RefusingPrefs : public engine::MemoryPrefs {
 public:
  // A refused batch never reaches the base class, so none of its entries is stored.
  bool SetBatch(const std::vector<engine::PrefEntry>& entries) override {
    return !refuse && MemoryPrefs::SetBatch(entries);
  }
  // Off at first, so that a test can save its starting values before the store begins to refuse.
  bool refuse = false;
};

TEST_F(BackupTest, AStoreThatRefusesTheRestoreLeavesTheRegistryAsItWas) {
  PrefManager::ResetForTests();
  auto refusing = std::make_unique<RefusingPrefs>();
  // Taken before the move: the world owns the store from SetPrefs on, and this reference is how
  // the test still reaches the refuse switch.
  RefusingPrefs& store = *refusing;
  _harness.world().SetPrefs(std::move(refusing));
  PrefManager::SaveInt("PlayerCoin", 1000);
  store.refuse = true;
  // The text is well formed, so the error comes from the refused batch and not from parsing.
  EXPECT_THROW(BackUpManager::RestoreFromCopy(R"({"items":[{"Key":"PlayerStar","Value":{"Data":3}}]})"),
               std::runtime_error);
  EXPECT_FALSE(PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey("PlayerStar"))
      << "a key whose value never landed must not be backed up as if it had";
  EXPECT_EQ(PrefManager::GetAllPrefKeyTypePairs(), R"({"items":[{"Key":"PlayerCoin","Value":"int"}]})");
}

TEST_F(BackupTest, TheRecoveryFlagHoldsTheUploadBack) {
  StartServer();
  PrefManager::SaveInt("PlayerCoin", 1000);
  PrefManager::SaveBool("RecoveryToken", true);
  SeedCopy(R"({"items":[{"Key":"PlayerScore","Value":{"Data":40}}]})");
  // Seeding writes to the server's storage as well, so its request is dropped before uploads are
  // counted.
  _server->ClearRequests();

  // With the flag set, the call completes without an error and sends nothing, so the 40 on the
  // server is not overwritten by this device's data.
  Await(Backup().BackupAllLocalData());
  EXPECT_EQ(Uploads(), 0);
  EXPECT_EQ(ServerCopy(), R"({"items":[{"Key":"PlayerScore","Value":{"Data":40}}]})");

  PrefManager::SaveBool("RecoveryToken", false);
  Await(Backup().BackupAllLocalData());
  EXPECT_EQ(Uploads(), 1);
  EXPECT_EQ(ServerCopy(), Backup().BuildCloudCopy());
  // Saving false keeps RecoveryToken registered, so it counts as an item. The PlayerUniqueId saved
  // by StartServer is left out by the shipped exclusions.
  EXPECT_EQ(nlohmann::json::parse(*ServerCopy()).at("items").size(), 2u) << "PlayerCoin and RecoveryToken";
  EXPECT_FALSE(_log.Contains(cloudtest::kUniqueId)) << "the login id is never logged";
}

TEST_F(BackupTest, ARestoreWithoutACopyFailsBeforeWritingAnything) {
  StartServer();
  PrefManager::SaveInt("PlayerCoin", 1000);
  // StartServer stores no copy, so this restore finds nothing. Once one is seeded, the same call
  // succeeds and turns 1000 into 77.
  EXPECT_THROW(Await(Backup().RestoreAllLocalData()), std::runtime_error);
  EXPECT_EQ(PrefManager::LoadInt("PlayerCoin", 0), 1000);

  SeedCopy(R"({"items":[{"Key":"PlayerCoin","Value":{"Data":77}}]})");
  Await(Backup().RestoreAllLocalData());
  EXPECT_EQ(PrefManager::LoadInt("PlayerCoin", 0), 77);
}

}  // namespace
