/*
 * Drives the storage manager from outside, awaiting its saves, loads, deletes and procedure calls
 * and then checking the results, the log lines and what the server holds. The fixture tests share
 * one pattern: point the gateway at a closed port or start the server, reach the storage through
 * the manager, then count log lines or read objects back. Two plain tests at the end need no
 * server: one checks how the procedure models pass through JSON, the other which prefs keys get
 * cleared.
 */
#include "online/nakama/nakama_storage_manager.h"

#include <gtest/gtest.h>

#include "online/nakama/nakama_storage_token_generator.h"
#include "platform/engine/prefs.h"
#include "tests/nakama/gateway_fixture.h"

using namespace gatewaytest;
using namespace online;

namespace {

class NakamaStorageManagerTest : public GatewayTest {
 protected:
  NakamaStorageManager& Storage() { return *Manager().StorageManager; }
  // What the server holds under the player's cloud copy, read with the gateway's own session.
  std::vector<platform::nakama::ApiStorageObject> CloudCopy() {
    // Reads as the signed-in user, because the copy is looked up by collection, key and owner id.
    auto session = Await(Manager().GetSession());
    return Await(Storage().LoadStorageData("PlayerSavedData", kDeviceId, session->UserId()));
  }
};

TEST_F(NakamaStorageManagerTest, SavingWhileOfflineSendsAndLogsNothing) {
  WriteConfig(nettest::ClosedPort());
  Manager();
  // Drops whatever the manager logged before this point, so the counts below cover just the
  // storage calls.
  _log.Clear();
  Await(Storage().SavePlayerDataAsync(R"({"coins":1})"));
  // The health question fails quietly for the storage: only the gateway's own line.
  EXPECT_EQ(CountLines("Data saved"), 0);
  EXPECT_EQ(CountLines("SaveStorageDataAsync"), 0);
  // With no connection, loading answers an empty optional rather than throwing, so Await returns
  // normally here.
  EXPECT_FALSE(Await(Storage().LoadAllPlayerDataAsync()));
  EXPECT_EQ(CountLines("LoadDataAsync"), 0);
}

TEST_F(NakamaStorageManagerTest, TheCloudCopyIsTheOwnersOnlyKeyedByTheUniqueId) {
  StartServer();
  EXPECT_FALSE(Await(Storage().LoadAllPlayerDataAsync()));  // never saved: none, and no error line
  EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);

  Await(Storage().SavePlayerDataAsync(R"({"coins":10})"));
  EXPECT_EQ(CountLines("✅ Data saved: PlayerSavedData -> #"), 1);
  auto objects = CloudCopy();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].key, kDeviceId);
  EXPECT_EQ(objects[0].permissionRead, 1);
  EXPECT_EQ(objects[0].permissionWrite, 1);

  // The second save goes to the same key, so the load below must see 11 and not 10.
  Await(Storage().SavePlayerDataAsync(R"({"coins":11})"));  // replaces without a version
  auto loaded = Await(Storage().LoadAllPlayerDataAsync());
  ASSERT_TRUE(loaded);
  // Both sides are parsed before comparing, so spacing and member order in the stored text do not
  // matter.
  EXPECT_EQ(nlohmann::json::parse(*loaded), nlohmann::json::parse(R"({"coins":11})"));
  EXPECT_EQ(Await(Storage().LoadStorageAsync("PlayerSavedData", kDeviceId)), loaded);

  Await(Storage().DeleteDataAsync("PlayerSavedData", kDeviceId));
  EXPECT_EQ(CountLines("🗑 Data deleted: #"), 1);
  EXPECT_FALSE(Await(Storage().LoadAllPlayerDataAsync()));
}

TEST_F(NakamaStorageManagerTest, SharedObjectsAreReadWithoutAnOwner) {
  StartServer();
  _server->WriteSystemObject("RemoteConfig", "GameConfig", R"({"hearts":5})");
  auto objects = Await(Storage().LoadStorageData("RemoteConfig", "GameConfig", ""));
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(objects[0].value).at("hearts"), 5);
  // An absent key gives an empty list, not an exception.
  EXPECT_TRUE(Await(Storage().LoadStorageData("RemoteConfig", "Absent", "")).empty());
}

TEST_F(NakamaStorageManagerTest, TheRecoveryProceduresAnswerTheServersFlag) {
  StartServer();
  auto session = Await(Manager().GetSession());
  // The flag is set under the session's user id, while the calls below pass the device id as the
  // player id.
  _server->SetShouldFetchData(session->UserId(), true);
  ShouldFetchDataResponse answer = Await(Storage().ShouldFetchData(ShouldFetchDataInput{kDeviceId}));
  EXPECT_EQ(answer.status, 200);
  ASSERT_TRUE(answer.gameDataModel);
  EXPECT_TRUE(answer.gameDataModel->shouldFetchData);

  // The model is serialized first and travels as a string inside the input, so the JSON is nested
  // in JSON.
  WriteGameDataInput clear{kDeviceId,
                           foundation::JsonSerializationUtility::Serialize(NakamaGameDataModel{false})};
  EXPECT_EQ(Await(Storage().WriteGameDataModel(clear)).status, 200);
  // Asks again to prove that the write changed the server's flag from true to false.
  answer = Await(Storage().ShouldFetchData(ShouldFetchDataInput{kDeviceId}));
  ASSERT_TRUE(answer.gameDataModel);
  EXPECT_FALSE(answer.gameDataModel->shouldFetchData);
}

TEST_F(NakamaStorageManagerTest, AnUnreachableServerNeverAsksForARecovery) {
  StartServer();
  // The session is obtained while the server still answers; stopping the server first would make
  // this step part of what is tested.
  Await(Manager().GetSession());
  _server->Stop();
  ShouldFetchDataResponse fetch = Await(Storage().ShouldFetchData(ShouldFetchDataInput{kDeviceId}));
  // No server is left to send a status, so this 500 is produced on the client's side.
  EXPECT_EQ(fetch.status, 500);
  // The model is present even on failure and says false, so a caller that reads the flag does not
  // start a recovery because of an outage.
  ASSERT_TRUE(fetch.gameDataModel);
  EXPECT_FALSE(fetch.gameDataModel->shouldFetchData);
  EXPECT_FALSE(fetch.message.empty());
  EXPECT_EQ(CountLines("RPC Error should_fetch_data " + fetch.message), 1);

  WriteGameDataResponse write = Await(Storage().WriteGameDataModel(WriteGameDataInput{kDeviceId, "{}"}));
  EXPECT_EQ(write.status, 500);
  // Matches the fixed start of the line; the error text after it is left unchecked.
  EXPECT_EQ(CountLines("RPC Error write_game_data_model "), 1);
}

TEST(GameDataProcedureModels, MissingMembersKeepTheirDefaults) {
  using foundation::JsonSerializationUtility;
  auto withoutModel = JsonSerializationUtility::Deserialize<ShouldFetchDataResponse>(R"({"status":200})");
  ASSERT_TRUE(withoutModel);
  EXPECT_EQ(withoutModel->status, 200);
  EXPECT_EQ(withoutModel->message, "");
  EXPECT_FALSE(withoutModel->gameDataModel);  // the recovery then does not recover
  // Because data is a string member, the quotes of the inner JSON must come out escaped.
  EXPECT_EQ(JsonSerializationUtility::Serialize(WriteGameDataInput{"p", R"({"shouldFetchData":true})"}),
            R"({"playerId":"p","data":"{\"shouldFetchData\":true}"})");
}

TEST(NakamaStorageTokenGenerator, ClearsItsTwoKeysFromTheStore) {
  engine::testkit::Harness harness;
  auto& prefs = harness.world().prefs();
  prefs.SetString("PlayerSavedData", "x");
  prefs.SetInt("GameData", 1);
  // A key outside the list, there to show that clearing does not empty the whole store.
  prefs.SetInt("Other", 2);
  // Comparing vectors also fixes the order of the keys.
  EXPECT_EQ(NakamaStorageTokenGenerator::GetAllTokens(),
            (std::vector<std::string>{"PlayerSavedData", "GameData"}));
  NakamaStorageTokenGenerator::ClearAllTokensData();
  EXPECT_FALSE(prefs.HasKey("PlayerSavedData"));
  EXPECT_FALSE(prefs.HasKey("GameData"));
  EXPECT_TRUE(prefs.HasKey("Other"));
}

}  // namespace
