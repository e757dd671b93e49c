/*
 * Checks how the activator turns registry entries into loaded configurations and active events,
 * first with fixture events behind a controllable loader, then with the shipped registry and
 * assets. The fixture tests follow one path: configurations are made, the registry is written, a
 * check runs, and the loaded list and the model collection are compared. The shipped-asset tests
 * go round the activator, resolving loaders by name and passing configurations straight to the
 * condition manager.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/conditional_actions/conditional_action_manager.h"
#include "foundation/utils/date_time_wrapper.h"
#include "live_ops/events/test_liveops_config.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "live_ops_fixture.h"
#include "platform/engine/assets.h"

using namespace live_ops_test;

namespace {

class EventLoadingTest : public LiveOpsFixture {};

TEST_F(EventLoadingTest, EntriesThatCannotLoadAreLeftOutAndTheRestKeepTheirOrder) {
  Event<EventA>("A");
  Event<EventB>("B");
  Event<EventC>("C");
  // Of seven entries three survive. The first and third name a class that does not exist, with and
  // without the assembly suffix; the fourth and fifth name a real loader but keys it cannot
  // deliver. That leaves B, then C, whose suffixed class name must still resolve, then A. A comes
  // last because its two earlier entries failed, so a failed entry neither reserves a place nor
  // stops the later ones.
  WriteRegistry(
      {{"Features.NoSuch.Loader", "A"},
       {TableLoader::kClassName, "B"},
       {"Features.NoSuch.Loader, Kashi, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", "A"},
       {TableLoader::kClassName, "missing"},
       {TableLoader::kClassName, "throws"},
       {TableLoader::kClassName +
            std::string(", Kashi, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
        "C"},
       {TableLoader::kClassName, "A"}});
  Check();
  std::vector<std::string> ids;
  for (const auto& config : Activator().LoadedConfigs()) ids.push_back(config->eventId);
  EXPECT_EQ(ids, (std::vector<std::string>{"B", "C", "A"}));
  // Activated in the order they were examined, which a map keyed by class would not keep.
  EXPECT_EQ(ActiveOrder(), (std::vector<std::type_index>{typeid(EventB), typeid(EventC), typeid(EventA)}));
}

TEST_F(EventLoadingTest, AnEmptyRegistryActivatesNothingAndEveryBlockerGoesStraightOn) {
  WriteRegistry({});
  MakeBars();
  Check();
  EXPECT_EQ(LiveOps().EventModelCollection.Count(), 0);
  int done = 0;
  // Each blocker is spawned and no frame is run before the count is read, so with no active events
  // the callbacks must fire synchronously. The start check takes no callback, which is why four
  // calls give a count of three.
  engine::Spawn(LiveOps().EventPopupPlayer->CheckForWinBlock([&] { ++done; }));
  engine::Spawn(LiveOps().EventPopupPlayer->CheckForLoseBlock([&] { ++done; }, nullptr));
  engine::Spawn(LiveOps().EventPopupPlayer->CheckBlockerOfLevelExit([&] { ++done; }, nullptr));
  engine::Spawn(LiveOps().EventPopupPlayer->CheckForStartBlock());
  EXPECT_EQ(done, 3);
  EXPECT_EQ(ActivePopup(), nullptr);
}

TEST_F(EventLoadingTest, WithoutTheRegistryNoEventBecomesActive) {
  // The file goes before the roots are set again and before the check, so the check meets a
  // missing registry and not an empty one. Unlike the empty case, the activator must then stay
  // uninitialized.
  std::filesystem::remove(assetRoot / "config/EventActivatorRepo.json");
  h.world().assets().SetRoots({assetRoot});
  Event<EventA>("A");
  Check();
  EXPECT_EQ(LiveOps().EventModelCollection.Count(), 0);
  EXPECT_FALSE(Activator().IsInitialized());
}

TEST_F(EventLoadingTest, ASecondCheckDuringTheLoadWaitsForItInsteadOfLoadingAgain) {
  Event<EventA>("A");
  Event<EventB>("B");
  Register({"A", "B"});
  // While held, the load of A does not finish, so one call is counted although two entries are
  // registered: entries load one after the other. The second check must add no call of its own.
  // After the release B loads too, giving two calls in total; a repeated load would give more.
  TableLoader::hold = true;
  Check();
  Check();
  EXPECT_EQ(TableLoader::calls, 1);
  TableLoader::hold = false;
  h.Frames(3);
  EXPECT_EQ(TableLoader::calls, 2);
  EXPECT_EQ(Activator().LoadedConfigs().size(), 2u);
  EXPECT_EQ(LiveOps().EventModelCollection.Count(), 2);
}

TEST_F(EventLoadingTest, InitMakesTheServicesOnceInTheirOrder) {
  live_ops::LiveOpsSubContainer& liveOps = LiveOps();
  // The raw addresses are taken before the further Init calls, so a service that was replaced
  // would show as a different pointer even if it behaved the same.
  auto* activator = liveOps.EventActivator.get();
  auto* popups = liveOps.EventPopupPlayer.get();
  auto* buttons = liveOps.EventButtonActivator.get();
  liveOps.Init();
  liveOps.Init();
  EXPECT_EQ(liveOps.EventActivator.get(), activator);
  EXPECT_EQ(liveOps.EventPopupPlayer.get(), popups);
  EXPECT_EQ(liveOps.EventButtonActivator.get(), buttons);
}

TEST_F(EventLoadingTest, TheConfigurationReadsItsJsonFormAndChecksItsPerDayFlag) {
  live_ops::TestLiveopsConfig fresh;
  EXPECT_EQ(fresh.trackerEventId, "");
  // The round trip is compared through the exported text, so a field the export leaves out would
  // not be noticed here.
  const auto read =
      foundation::JsonSerializationUtility::Deserialize<live_ops::TestLiveopsConfig>(fresh.ExportConfig());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ExportConfig(), fresh.ExportConfig());

  // The per-day flag survives only when the end is recorded at all: with record false and per-day
  // true it drops to false, with both true it stays, and a false flag is never raised.
  struct Case {
    bool record, perDayBefore, perDayAfter;
  } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    live_ops::TestLiveopsConfig config;
    config.hasToRecordEnd = c.record;
    config.hasToRecordEndPerDay = c.perDayBefore;
    config.ResetHasToRecordEndPerDay();
    EXPECT_EQ(config.hasToRecordEndPerDay, c.perDayAfter);
  }
}

TEST_F(EventLoadingTest, TheGamesRegistryLoadsTheTestEventFromItsBuiltInAsset) {
  const auto repo = h.world().assets().Load<live_ops::EventActivatorRepo>("EventActivatorRepo");
  ASSERT_GE(repo->EventConfigLoaderCollection.size(), 2u) << "the test event, the win streak and the others";
  // Every loader the shipped registry names is one the game can make.
  for (const auto& entry : repo->EventConfigLoaderCollection)
    EXPECT_TRUE(foundation::NativeLangConversions::ConvertStringToType<live_ops::IEventConfigLoader>(
        entry.EventConfigLoader))
        << entry.EventConfigLoader;
  // The test event has to be the first entry of the shipped registry; moving it breaks this
  // lookup.
  auto loader = foundation::NativeLangConversions::ConvertStringToType<live_ops::IEventConfigLoader>(
      repo->EventConfigLoaderCollection[0].EventConfigLoader);
  ASSERT_TRUE(loader);
  EXPECT_EQ(loader->registeredName, live_ops::TestConfigLoader::kClassName);

  const auto config = h.world().assets().Load<live_ops::TestLiveopsConfig>("TestLiveopsConfig");
  EXPECT_EQ(config->eventId, "TestLiveops");
  EXPECT_TRUE(config->hasAutoStart && config->hasStartPopup && config->hasStartBlockPopup &&
              config->hasWinBlockPopup);
  // The duration is one second short of a full day, compared in ticks.
  EXPECT_EQ(config->duration.GetTimeSpan().ticks, kDay - kSecond);
  // Its condition never holds by itself: only the developer options start it.
  auto& conditions = *MainContainer::ConditionalActionManager();
  bool activated = false;
  // The result action is swapped for a flag, so the condition check shows whether the conditions
  // hold without starting the event.
  config->ResultAct = [&] { activated = true; };
  conditions.CheckConditions(*config);
  EXPECT_FALSE(activated);
  for (const std::string& key :
       {config->buttonKey, config->mainPopupKey, config->startBlockPopupKey, config->winBlockPopupKey})
    EXPECT_TRUE(h.world().assets().HasTemplate(key)) << key;
}

// The seasonal event as shipped: its loader in the registry, its nine fields, its button, and a season
// that starts by itself only in its own weeks (the developer options start it at any time).
TEST_F(EventLoadingTest, TheShippedYaldaEventLoadsItsSeasonFromItsBuiltInAsset) {
  const auto repo = h.world().assets().Load<live_ops::EventActivatorRepo>("EventActivatorRepo");
  // The entry is found by its key and not by position, so other events may be added or moved
  // without touching this test.
  auto listed =
      std::find_if(repo->EventConfigLoaderCollection.begin(), repo->EventConfigLoaderCollection.end(),
                   [](const auto& e) { return e.EventConfigDefaultKey == "YaldaEventConfig"; });
  ASSERT_NE(listed, repo->EventConfigLoaderCollection.end());
  const auto& entry = *listed;
  auto loader = foundation::NativeLangConversions::ConvertStringToType<live_ops::IEventConfigLoader>(
      entry.EventConfigLoader);
  ASSERT_TRUE(loader);
  EXPECT_EQ(loader->registeredName, live_ops::YaldaConfigLoader::kClassName);
  EXPECT_EQ(entry.EventConfigDefaultKey, "YaldaEventConfig");
  auto config = h.world().assets().Load<live_ops::YaldaEventConfig>(entry.EventConfigDefaultKey);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->eventId, "Yalda");
  EXPECT_EQ(config->buttonPos, live_ops::ButtonPos::RightTab);
  EXPECT_EQ(config->mainPopupKey, "YaldaEventPopup");
  EXPECT_TRUE(h.world().assets().HasTemplate(config->buttonKey)) << config->buttonKey;
  EXPECT_GT(config->MinLevel, 0);
  EXPECT_FALSE(config->UnderLevelNotifMessage.empty());
  EXPECT_EQ(config->ResultCollectionKey, "YaldaResults");
  EXPECT_GT(config->ReferralRewardAmount, 0);
  // Harder levels pay more.
  EXPECT_LT(config->GetLevelScore(core_game::LevelTag::normal),
            config->GetLevelScore(core_game::LevelTag::hard));
  EXPECT_LT(config->GetLevelScore(core_game::LevelTag::hard),
            config->GetLevelScore(core_game::LevelTag::veryHard));
  EXPECT_LT(config->GetLevelScore(core_game::LevelTag::veryHard),
            config->GetLevelScore(core_game::LevelTag::extremeHard));
  // The value 4 is none of the four levels compared above, and an unknown level must throw and not
  // quietly give some score.
  EXPECT_THROW(config->GetLevelScore(static_cast<core_game::LevelTag>(4)), std::out_of_range);

  for (auto [date, holds] : {std::pair{foundation::DateTimeWrapper(2027, 12, 20, 12, 0, 0), true},
                             std::pair{foundation::DateTimeWrapper(2027, 11, 20, 12, 0, 0), false}}) {
    // The device time is set before the relaunch so that the new run starts on the wanted date.
    // The condition manager is fetched anew in each round because the relaunch comes between,
    // while the configuration loaded earlier is kept and gets a fresh result action. Noon on 20
    // December 2027 activates it; noon on 20 November does not.
    deviceNow = date.GetDateTime().Ticks();
    Relaunch(deviceNow);
    bool activated = false;
    config->ResultAct = [&] { activated = true; };
    MainContainer::ConditionalActionManager()->CheckConditions(*config);
    EXPECT_EQ(activated, holds) << date.ToString();
  }
}

}  // namespace
