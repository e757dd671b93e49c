/*
 * Checks that DataManager's setters reach the preference store, the in-memory model and the right
 * notification, and that its reads cope with missing, changed or unreadable stored values. The
 * fixture starts each test with a new harness, a fixed device id and an initialised manager, and
 * many checks go past the manager to the raw store keys. Expected room and step counts come from
 * the shipped catalogue, so they follow that file. The last test does without the fixture because
 * it needs a manager on which Initialize has not run.
 */
#include "kashi_build_paths.h"
#include "foundation/player_data/data_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "foundation/player_data/device_identifier.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/format_error.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/testing/harness.h"

using foundation::DataManager;
using foundation::PrefManager;

namespace {

// Parses the catalogue again at each call. If the file cannot be opened, parse throws on the empty
// input, so the test fails instead of comparing against an empty catalogue.
foundation::GameTaskScenarioRepo ShippedRooms() {
  std::ifstream file(std::string(KASHI_ASSET_DIR) + "/config/GameTaskScenarioRepo.json");
  return nlohmann::json::parse(file).get<foundation::GameTaskScenarioRepo>();
}

class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefManager::ResetForTests();
    // The source is static state shared by the whole process, so it is set before Initialize fills
    // the model and cleared again in TearDown.
    foundation::DeviceIdentifier::SetSource([] { return std::string("device-7f3a"); });
    data.Initialize();
  }
  void TearDown() override {
    PrefManager::ResetForTests();
    foundation::DeviceIdentifier::SetSource(nullptr);
  }
  engine::PrefsStore& store() { return harness.world().prefs(); }

  // Declared before data so that the engine world and its store exist when the manager is
  // constructed and are still there when it is destroyed.
  engine::testkit::Harness harness;
  DataManager data;
};

TEST_F(DataManagerTest, FreshInstallReadsDefaults) {
  // A braced list in a range-for must have one element type. The end times are checked apart from
  // it, since a value such as 638400000000000000 does not fit an int.
  for (int count :
       {data.PlayerCoin(), data.PlayerStar(), data.PlayerScore(), data.PlayerHeart(),
        data.PlayerCacheFromBarPowerup(), data.PlayerCacheFromGamePowerup(), data.PlayerMagnetPowerup(),
        data.PlayerShufflePowerup(), data.PlayerPlusOnePowerup(), data.YaldaCurrency(), data.YaldaLevel(),
        data.TournamentCurrency(), data.ActiveScenarioRoomNumber()})
    EXPECT_EQ(count, 0);
  EXPECT_EQ(data.UnlimitedHeartTime(), 0);
  EXPECT_EQ(data.UnlimitedPlusOneTime(), 0);
  EXPECT_EQ(data.PlayerName(), "");
  EXPECT_EQ(data.PlayerPhoneNumber(), "");
  // With no id stored, the device identifier stands in.
  EXPECT_EQ(data.PlayerUniqueId(), "device-7f3a");
  EXPECT_EQ(data.PlayerAvatarKey(), "Avatar-01");
  EXPECT_EQ(data.PlayerAvatarFrameKey(), "Frame-01");
  EXPECT_TRUE(data.LoadSfxSettingData());
  EXPECT_TRUE(data.LoadMusicSettingData());
  auto rooms = ShippedRooms().TaskScenarioConfigs.size();
  // StoryRoomsAndSteps works with room 2, so a catalogue of fewer than three rooms would break it.
  ASSERT_GE(rooms, 3u);
  EXPECT_EQ(data.TaskScenarioIntroScenarios(), std::vector<bool>(rooms, false));
  EXPECT_EQ(data.TaskScenarioOutroScenarios(), std::vector<bool>(rooms, false));
  EXPECT_TRUE(data.PurchasedAvatars().empty());
  EXPECT_EQ(data.PlayerDataModel().personalData.avatarKey, "Avatar-01");
  EXPECT_EQ(data.PlayerDataModel().personalData.uniqueId, "device-7f3a");
}

TEST_F(DataManagerTest, ReadsFollowTheStoreAndTheModelFollowsWrites) {
  store().SetInt("PlayerCoin", 70);  // as the developer options write it: straight to the store
  EXPECT_EQ(data.PlayerCoin(), 70);
  // The model is a copy that a direct store write does not touch, so it still holds 0 while the
  // getter already returns 70.
  EXPECT_EQ(data.PlayerDataModel().inventoryData.coin, 0);
  data.SetPlayerStar(12);
  EXPECT_EQ(data.PlayerDataModel().inventoryData.star, 12);
  data.SetPlayerUniqueId("server-user-1");
  EXPECT_EQ(data.PlayerUniqueId(), "server-user-1");
  data.SetPlayerUniqueId("");
  EXPECT_EQ(data.PlayerUniqueId(), "device-7f3a");

  DataManager second;  // a new generation fills its model from what is stored
  second.Initialize();
  EXPECT_EQ(second.PlayerDataModel().inventoryData.coin, 70);
  EXPECT_EQ(second.PlayerDataModel().inventoryData.star, 12);
}

// Table-driven: for each row, listeners are attached to all the notifications in the table, the
// setter runs once, and the counters show that its own notification fired once and the others
// stayed silent.
TEST_F(DataManagerTest, EachSetterRaisesExactlyItsNotificationAfterTheStoreHoldsTheValue) {
  struct Row {
    const char* name;
    std::function<void()> write;
    // A pointer to member lets one loop subscribe to any of the notifications on the fixture's
    // manager.
    foundation::Notification DataManager::*notification;  // null: raises nothing
    std::function<bool()> stored;                         // true once the store holds the new value
  };
  auto& s = store();
  // Some store keys differ from the setter's name, such as PlayerLastTilePlusPowerup for the
  // plus-one count, and the raw reads pin them. The intro row spells out its bool return type
  // because indexing a vector<bool> gives a proxy; returned as it is, the proxy would refer into a
  // temporary vector that is already destroyed.
  std::vector<Row> rows{
      {"coin", [&] { data.SetPlayerCoin(5); }, &DataManager::OnAfterPlayerCoinSet,
       [&] { return s.GetInt("PlayerCoin") == 5; }},
      {"star", [&] { data.SetPlayerStar(6); }, &DataManager::OnAfterPlayerStarSet,
       [&] { return s.GetInt("PlayerStar") == 6; }},
      {"cache bar", [&] { data.SetPlayerCacheFromBarPowerup(1); },
       &DataManager::OnAfterPlayerCacheFromBarPowerupSet,
       [&] { return s.GetInt("PlayerCacheFromBarPowerup") == 1; }},
      {"cache game", [&] { data.SetPlayerCacheFromGamePowerup(2); },
       &DataManager::OnAfterPlayerCacheFromGamePowerupSet,
       [&] { return s.GetInt("PlayerCacheFromGamePowerup") == 2; }},
      {"magnet", [&] { data.SetPlayerMagnetPowerup(3); }, &DataManager::OnAfterPlayerMagnetPowerupSet,
       [&] { return s.GetInt("PlayerMagnetPowerup") == 3; }},
      {"plus one", [&] { data.SetPlayerPlusOnePowerup(4); }, &DataManager::OnAfterPlusOnePowerupSet,
       [&] { return s.GetInt("PlayerLastTilePlusPowerup") == 4; }},
      {"heart", [&] { data.SetPlayerHeart(5); }, &DataManager::OnPlayerHeartChange,
       [&] { return s.GetInt("PlayerHeart") == 5; }},
      {"unlimited heart", [&] { data.SetUnlimitedHeartTime(638400000000000000); },
       &DataManager::OnPlayerUnlimitedHeartActivated,
       [&] { return data.UnlimitedHeartTime() == 638400000000000000; }},
      {"unlimited plus one", [&] { data.SetUnlimitedPlusOneTime(7); },
       &DataManager::OnPlayerUnlimitedPlusOneActivated, [&] { return data.UnlimitedPlusOneTime() == 7; }},
      {"avatar", [&] { data.SetPlayerAvatarKey("Avatar-05"); }, &DataManager::OnPlayerAvatarChanged,
       [&] { return data.PlayerAvatarKey() == "Avatar-05"; }},
      {"frame", [&] { data.SetPlayerAvatarFrameKey("Frame-03"); }, &DataManager::OnPlayerAvatarFrameChanged,
       [&] { return data.PlayerAvatarFrameKey() == "Frame-03"; }},
      {"task step", [&] { data.SetPlayerTaskScenarioData(0, 1, 3); },
       &DataManager::OnAfterPlayerTaskScenarioDone,
       [&] { return data.GetPlayerTaskScenarioData(0, 1) == 3; }},
      {"sfx", [&] { data.SaveSfxSettingData(false); }, &DataManager::OnSfxSettingValueChanged,
       [&] { return !data.LoadSfxSettingData(); }},
      {"music", [&] { data.SaveMusicSettingData(false); }, &DataManager::OnMusicSettingValueChanged,
       [&] { return !data.LoadMusicSettingData(); }},
      {"shuffle", [&] { data.SetPlayerShufflePowerup(9); }, nullptr,
       [&] { return data.PlayerShufflePowerup() == 9; }},
      {"name", [&] { data.SetPlayerName("Sara"); }, nullptr, [&] { return data.PlayerName() == "Sara"; }},
      {"score", [&] { data.SetPlayerScore(3); }, nullptr, [&] { return data.PlayerScore() == 3; }},
      {"phone", [&] { data.SetPlayerPhoneNumber("0912"); }, nullptr,
       [&] { return data.PlayerPhoneNumber() == "0912"; }},
      {"yalda", [&] { data.SetYaldaCurrency(2); }, nullptr, [&] { return data.YaldaCurrency() == 2; }},
      {"yalda level", [&] { data.SetYaldaLevel(2); }, nullptr, [&] { return data.YaldaLevel() == 2; }},
      {"tournament", [&] { data.SetTournamentCurrency(9); }, nullptr,
       [&] { return s.GetInt("Tournament_Currency_Token") == 9; }},
      {"room", [&] { data.SetActiveScenarioRoomNumber(1); }, nullptr,
       [&] { return data.ActiveScenarioRoomNumber() == 1; }},
      {"intro", [&] { data.SetTaskScenarioIntroScenarios({true}); }, nullptr,
       [&]() -> bool { return data.TaskScenarioIntroScenarios()[0]; }},
      {"steps",
       [&] {
         // Room 1, step 0, value 2. Unlike the single-step setter in the "task step" row, this
         // bulk write raises nothing.
         data.SetPlayerTaskScenarios({{1, 0, 2}});
       },
       nullptr, [&] { return data.GetPlayerTaskScenarioData(1, 0) == 2; }},
  };

  std::vector<foundation::Notification DataManager::*> all;
  for (const auto& row : rows)
    if (row.notification) all.push_back(row.notification);
  // Fourteen rows name a notification. Adding or removing such a row means changing this number
  // too.
  ASSERT_EQ(all.size(), 14u);

  for (const auto& row : rows) {
    std::vector<int> raised(all.size(), 0);
    bool storedWhenRaised = false;
    // Declared after the counters and inside the loop: the subscriptions end before the variables
    // their listeners refer to, and no listener of one row is left to count during the next.
    std::vector<foundation::Subscription> subscriptions;
    // The index is captured by value because the listeners run after this loop has ended.
    for (std::size_t i = 0; i < all.size(); ++i)
      subscriptions.push_back((data.*all[i]).Subscribe([&, i] {
        ++raised[i];
        // Asking the store from inside the listener is what proves the order. A setter that
        // notified first and stored afterwards would leave this false, although the check after
        // the write would still pass.
        storedWhenRaised = row.stored();
      }));
    int savesBefore = s.saveCount();
    row.write();
    EXPECT_TRUE(row.stored()) << row.name;
    EXPECT_GT(s.saveCount(), savesBefore) << row.name << " must flush";
    // For the coin row this expects 1 at index 0 and 0 at the other thirteen.
    for (std::size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(raised[i], all[i] == row.notification ? 1 : 0) << row.name;
    if (row.notification) {
      EXPECT_TRUE(storedWhenRaised) << row.name << " raised before the store held the value";
      row.write();  // an unchanged value still notifies
      auto own = std::find(all.begin(), all.end(), row.notification) - all.begin();
      // One call from the first write and one from the repeat. A setter that skipped equal values
      // would leave this at 1.
      EXPECT_EQ(raised[own], 2) << row.name;
    }
  }
}

TEST_F(DataManagerTest, RemovedListenersAreNeverCalled) {
  int calls = 0;
  {
    auto subscription = data.OnAfterPlayerCoinSet.Subscribe([&] { ++calls; });
    data.SetPlayerCoin(1);
  }  // a destroyed listener's subscription goes with it
  data.SetPlayerCoin(2);
  EXPECT_EQ(calls, 1);

  // A listener removed by another during the same notification is not called afterwards.
  foundation::Subscription second;
  // The listener refers to second, which is why that variable is declared first and filled in only
  // afterwards.
  auto first = data.OnPlayerHeartChange.Subscribe([&] {
    ++calls;
    second.Unsubscribe();
  });
  // Adds 100 so that a wrong call stands out: the total would be 102 instead of 2.
  second = data.OnPlayerHeartChange.Subscribe([&] { calls += 100; });
  data.SetPlayerHeart(3);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(data.OnPlayerHeartChange.HasListeners() && data.OnPlayerHeartChange.ListenerCount() != 1);

  // A subscription outliving its data manager (replaced at a restart) is harmless.
  auto old = std::make_unique<DataManager>();
  old->Initialize();
  auto kept = old->OnAfterPlayerStarSet.Subscribe([&] { ++calls; });
  old.reset();
  // The manager is already gone here, so neither this call nor the later destruction of kept may
  // reach into it.
  kept.Unsubscribe();
}

TEST_F(DataManagerTest, StoryRoomsAndSteps) {
  data.SetActiveScenarioRoomNumber(1);
  // Changing the room first saves the one being left, here 0. The default of -1 tells a stored 0
  // from a missing key.
  EXPECT_EQ(store().GetInt("lastTakScenarioRoom", -1), 0);
  EXPECT_EQ(store().GetInt("ActiveTaskScenarioRoom"), 1);
  auto& registry = PrefManager::GetAllPrefKeyTypePairsCollection();
  // The registry lists the written keys in the order of their first write; the Initialize call in
  // SetUp has added none.
  EXPECT_EQ(registry.Keys(), (std::vector<std::string>{"lastTakScenarioRoom", "ActiveTaskScenarioRoom"}));

  data.SetTaskScenarioIntroScenarios({true, true, true});
  data.SetTaskScenarioOutroScenarios({true, false, true});
  data.SetTaskScenarioIntroScenarios({false});  // shorter than the catalogue: later rooms stay
  auto intro = data.TaskScenarioIntroScenarios();
  // Only the first three entries are compared, as the catalogue may hold more rooms. Writing
  // {false} over {true, true, true} gives {false, true, true}.
  EXPECT_EQ((std::vector<bool>(intro.begin(), intro.begin() + 3)), (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(store().HasKey("TaskScenarioIntroScenario-2"));

  // Room 1 is active at this point. The keys are removed, not set to false, and room 2 keeps its
  // flags.
  data.ClearAllIntroOutroData();  // rooms 0..1
  for (int room : {0, 1}) {
    EXPECT_FALSE(store().HasKey("TaskScenarioIntroScenario-" + std::to_string(room))) << room;
    EXPECT_FALSE(store().HasKey("TaskScenarioOutroScenario-" + std::to_string(room))) << room;
  }
  EXPECT_TRUE(data.TaskScenarioIntroScenarios()[2]);
  EXPECT_TRUE(data.TaskScenarioOutroScenarios()[2]);

  data.SetPlayerTaskScenarioData(2, 3, 3);
  // The key is made of the room and then the step.
  EXPECT_EQ(store().GetInt("TaskScenario2-3"), 3);
  auto rooms = ShippedRooms().TaskScenarioConfigs;
  auto steps = data.PlayerTaskScenarios();
  std::size_t expected = 0;
  for (const auto& room : rooms) expected += room.taskScenarioModels.size();
  ASSERT_EQ(steps.size(), expected);
  EXPECT_EQ(steps.front(), (foundation::PlayerTaskScenarioData{0, 0, 0}));
  // Steps are listed room by room, so step 3 of room 2 follows all the steps of rooms 0 and 1. If
  // those had 4 and 5 steps, its index would be 4 + 5 + 3 = 12.
  EXPECT_EQ(steps[rooms[0].taskScenarioModels.size() + rooms[1].taskScenarioModels.size() + 3],
            (foundation::PlayerTaskScenarioData{2, 3, 3}));

  data.ClearPlayerTaskScenarioAllData();
  EXPECT_FALSE(store().HasKey("TaskScenario2-3"));
  EXPECT_EQ(data.GetPlayerTaskScenarioData(2, 3), 0);
}

TEST_F(DataManagerTest, PurchasedSetsKeepFirstOrderAndDropRepeats) {
  store().SetString("PurchasedAvatars", "a,b,a");
  EXPECT_EQ(data.PurchasedAvatars(), (std::vector<std::string>{"a", "b"}));
  data.AddPurchasedAvatar("c");
  // The repeat in the stored text is dropped from the store only now, when the next write saves
  // the cleaned list.
  EXPECT_EQ(store().GetString("PurchasedAvatars"), "a,b,c");
  store().SetString("PurchasedAvatars", "z");  // kept in memory after the first read
  EXPECT_EQ(data.PurchasedAvatars().size(), 3u);

  data.SetPurchasedFrames({"f2", "f1", "f2"});
  EXPECT_EQ(store().GetString("PurchasedFrames"), "f2,f1");
  data.AddPurchasedFrame("f1");
  // Adding an owned frame changes neither the list nor its order.
  EXPECT_EQ(store().GetString("PurchasedFrames"), "f2,f1");
}

TEST_F(DataManagerTest, UnreadableEndTimeReadsAsAbsentWithAWarning) {
  // The trailing letter makes the whole text unreadable; the digits before it are not taken as a
  // value.
  store().SetString("PlayerUnlimitedHeartTime", "63840000000000000x");
  // Must exist before the first read, because the warning is given only once.
  engine::LogCapture log;
  EXPECT_EQ(data.UnlimitedHeartTime(), 0);
  EXPECT_EQ(data.UnlimitedHeartTime(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "reported once, not at every read";
  EXPECT_TRUE(log.Contains("PlayerUnlimitedHeartTime"));
  // PrefManager itself throws on such text. It is DataManager's getter that turns the failure into
  // 0 and a warning.
  EXPECT_THROW(PrefManager::LoadLong("PlayerUnlimitedHeartTime", 0), foundation::FormatError);

  data.SetUnlimitedHeartTime(638400000000000000);  // the next write mends it
  EXPECT_EQ(data.UnlimitedHeartTime(), 638400000000000000);
}

TEST(DataManagerBeforeInitialize, FailsInsteadOfReadingWithoutKeys) {
  engine::testkit::Harness harness;
  DataManager data;
  EXPECT_FALSE(data.Initialized());
  EXPECT_THROW(data.PlayerCoin(), std::logic_error);
  EXPECT_THROW(data.SetPlayerCoin(1), std::logic_error);
  // The refused setter must fail before anything reaches the store.
  EXPECT_FALSE(harness.world().prefs().HasKey("PlayerCoin"));
  // This member is already there after construction, without Initialize.
  EXPECT_NE(data.BackUpManager, nullptr);
}

}  // namespace
