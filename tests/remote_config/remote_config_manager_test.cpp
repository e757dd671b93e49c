/*
 * Runs the manager's fetch pass over small repositories and checks where each lookup's value comes
 * from: the text fetched in this run, the text cached by an earlier one, or the built-in asset.
 * The fixture scripts the libraries and moves a manual clock, so time limits are measured without
 * waiting. Sources and preferences are set up before a pass, since a finished pass is not repeated
 * until the containers are reset. Distinct CoinWorth numbers show which layer answered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/popups/animations/alpha_animation.h"
#include "foundation/popups/animations/ui_animation_base.h"
#include "tests/remote_config/remote_config_fixture.h"

namespace remoteconfigtest {
namespace {

using core_game::GameConfig;
using foundation::PrefManager;

// Stands for the previous run's text: a CoinWorth of 250 in a result means that the cache was
// used.
constexpr char kCachedGame[] = R"({"CoinWorth":250})";

TEST_F(RemoteConfigTest, AnOfflineFirstRunServesTheBuiltInAssetsAndCompletesItsPass) {
  // Bait: if the pass asked Firebase despite the unhealthy server, the cohort below would read "B"
  // instead of "default".
  firebase.serverValues["AbTestConfig"] = R"({"abtestCohortName":"B"})";
  // The game's own repository, with the server found unhealthy.
  Run(Manager().FetchAllData(false));

  EXPECT_TRUE(Manager().IsFetched());
  EXPECT_EQ(CountLines("Skipping unknown configType: "), 0)
      << "every entry of the shipped repository resolves";
  EXPECT_EQ(firebase.fetchCalls + firebase.fetchAndActivateCalls, 0) << "no source is asked";
  auto game = Game();
  EXPECT_EQ(game->coinStartLevel, 5) << "the built-in asset's value, not the class default";
  EXPECT_EQ(h.world().assets().ReferenceCount<GameConfig>("GameConfig"), 1) << "the asset itself";
  EXPECT_EQ(Manager().GetRemoteConfig<online::AbtestConfig>("AbTestConfig")->abtestCohortName, "default");
  EXPECT_FALSE(PrefManager::HasData(CacheKey(kGameConfig))) << "nothing fetched, nothing cached";

  // An asynchronous lookup can start a pass of its own; here it must find the offline one complete
  // and settle for the asset.
  auto later = Run(Manager().GetRemoteConfigAsync<GameConfig>("GameConfig"));
  EXPECT_EQ(later->coinStartLevel, 5);
  EXPECT_EQ(firebase.fetchAndActivateCalls, 0) << "the run's pass is done: nobody is asked again";
}

// A source with nothing to say leaves the previous run's text in use and in the cache.
struct EmptyAnswer {
  const char* name;
  const char* catcher;
  // Runs before the manager is first used. It gets the fixture itself, whose scripted libraries
  // are public for this purpose.
  std::function<void(RemoteConfigTest&)> script;
  // Must appear in exactly one log line, which proves that the intended branch was taken and not
  // another that also ends at the cache.
  const char* line;
};

class EmptyAnswerTest : public RemoteConfigTest, public ::testing::WithParamInterface<EmptyAnswer> {};

TEST_P(EmptyAnswerTest, KeepsTheCachedText) {
  const EmptyAnswer& c = GetParam();
  c.script(*this);
  Cache(kGameConfig, kCachedGame);
  WriteRepo({{kGameConfig, c.catcher, "GameConfig"}});

  Run(Manager().FetchAllData(true));

  EXPECT_TRUE(Manager().IsFetched());
  EXPECT_EQ(CountLines(c.line), 1);
  EXPECT_EQ(Cached(kGameConfig), kCachedGame);
  // The run's own record holds the cached text too, so lookups through it and through the
  // preferences agree.
  EXPECT_EQ(Manager().ResultOf(ConfigType(kGameConfig)), kCachedGame) << "the cached text is the run's text";
  EXPECT_EQ(Game()->CoinWorth, 250);
}

// A Firebase fetch without a value still logs success, with nothing after the colon. The empty
// text then counts as no answer, so it does not overwrite the cache.
INSTANTIATE_TEST_SUITE_P(
    Sources, EmptyAnswerTest,
    ::testing::Values(EmptyAnswer{"FirebaseHasNoValue", kFirebase, [](RemoteConfigTest&) {},
                                  "[RemoteConfig] Successfully fetched value: "},
                      EmptyAnswer{"FirebaseFails", kFirebase,
                                  [](RemoteConfigTest& t) { t.firebase.fetchError = "backend down"; },
                                  "[RemoteConfig] Failed to fetch value: GameConfig - backend down"},
                      EmptyAnswer{"GameAnalyticsHasNoValue", kGameAnalytics, [](RemoteConfigTest&) {},
                                  "[RemoteConfig] Key not found in Remote Config. Using cached value."},
                      EmptyAnswer{"GameAnalyticsNeverReady", kGameAnalytics,
                                  [](RemoteConfigTest& t) { t.gameAnalytics.ready = false; },
                                  "[RemoteConfig] Key not found in Remote Config. Using cached value."},
                      EmptyAnswer{"GameAnalyticsFails", kGameAnalytics,
                                  [](RemoteConfigTest& t) { t.gameAnalytics.failure = "sdk crashed"; },
                                  "[RemoteConfig] Failed to fetch value: GameConfig - sdk crashed"},
                      // A healthy server but no network on the device: this source has no cache of its own.
                      EmptyAnswer{"GameAnalyticsUnreachable", kGameAnalytics,
                                  [](RemoteConfigTest& t) {
                                    t.reachability.reachable = false;
                                    // A value is there to be read, so seeing 250 instead of 999
                                    // shows that the reachability check came before the library
                                    // was used.
                                    t.gameAnalytics.values["GameConfig"] = R"({"CoinWorth":999})";
                                  },
                                  "[RemoteConfig] No internet connection. Using cached value."}),
    [](const auto& info) { return std::string(info.param.name); });

// A fetched text that does not read as its class is never cached; lookups fall back past it.
class UnreadableTextTest : public RemoteConfigTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableTextTest, FallsBackToTheCacheThenTheBuiltInAsset) {
  firebase.serverValues["GameConfig"] = GetParam();
  WriteRepo({{kGameConfig, kFirebase, "GameConfig"}});
  Cache(kGameConfig, kCachedGame);

  Run(Manager().FetchAllData(true));
  // Counted before the test looks anything up, so the text was already tried against its class
  // during the pass. That early check is what keeps it out of the cache.
  EXPECT_EQ(CountLines("does not read as its class"), 1);
  EXPECT_EQ(Cached(kGameConfig), kCachedGame) << "the broken text did not replace the cache";
  EXPECT_EQ(Game()->CoinWorth, 250);

  // Next run, with no cache to fall back on.
  foundation::MainContainer::Reset();
  // Without this the second run would find 250 again and never reach the asset.
  PrefManager::DeleteData(CacheKey(kGameConfig));
  Run(Manager().FetchAllData(true));
  EXPECT_FALSE(PrefManager::HasData(CacheKey(kGameConfig)));
  EXPECT_EQ(Game()->coinStartLevel, 5) << "the built-in asset";
}

// Four ways to be unreadable: text that is not JSON, an array, null, and an object whose CoinWorth
// is a string where a number belongs.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableTextTest,
                         ::testing::Values("{not json", "[1,2]", "null", R"({"CoinWorth":"many"})"));

TEST_F(RemoteConfigTest, AnUnreadableCachedTextGivesTheBuiltInAsset) {
  WriteRepo({{kGameConfig, kFirebase, "GameConfig"}});
  Cache(kGameConfig, R"({"CoinWorth":)");  // left by an older build, say
  Run(Manager().FetchAllData(false));
  EXPECT_EQ(Game()->coinStartLevel, 5);
  // At least one, since how many times the cached text gets tried is left open.
  EXPECT_GE(CountLines("does not read as its class"), 1);
}

// Firebase's answer within the limit, too late, or failing; an earlier run activated 300.
struct FirebaseCase {
  const char* name;
  double answerDelay;
  // Empty means that the fetch succeeds.
  const char* error;
  // 999 is the server's value, 300 the one activated by the earlier run.
  int coinWorth;
  const char* line;
};

class FirebaseTimingTest : public RemoteConfigTest, public ::testing::WithParamInterface<FirebaseCase> {};

TEST_P(FirebaseTimingTest, UsesTheFetchedValueOrTheLastActivatedOne) {
  const FirebaseCase& c = GetParam();
  // Firebase keeps its own activated values apart from the manager's cache, which starts empty
  // here. Even a late or failed fetch can therefore yield a non-empty text.
  firebase.activatedValues["GameConfig"] = R"({"CoinWorth":300})";
  firebase.serverValues["GameConfig"] = R"({"CoinWorth":999})";
  firebase.answerDelaySeconds = c.answerDelay;
  firebase.fetchError = c.error;
  WriteRepo({{kGameConfig, kFirebase, "GameConfig"}});

  double seconds = 0;
  Run(Manager().FetchAllData(true), &seconds);

  EXPECT_EQ(CountLines(c.line), 1);
  EXPECT_EQ(Game()->CoinWorth, c.coinWorth);
  // In the late and failing cases the old 300 is written to the manager's cache, because the
  // source hands it over like any other answer.
  EXPECT_EQ(nlohmann::json::parse(Cached(kGameConfig))["CoinWorth"], c.coinWorth)
      << "a non-empty answer is cached as if fetched";
  if (c.answerDelay > online::FirebaseRemoteConfigCatcher::kFetchTimeLimitSeconds) {
    EXPECT_EQ(CountLines("[RemoteConfig] Fetch initialization timed out."), 1);
    // The initialisation and the fetch each give up at their limit.
    EXPECT_NEAR(seconds, 2 * online::FirebaseRemoteConfigCatcher::kFetchTimeLimitSeconds, 0.1);
    // With a limit of L the second request starts near L and answers near L + 3.5, while the clock
    // now stands near 2L. Another 3.5 seconds passes that moment, so Firebase has activated 999 by
    // the next line.
    h.RunFor(c.answerDelay);  // the abandoned fetch lands late
    EXPECT_EQ(firebase.activatedValues["GameConfig"], R"({"CoinWorth":999})");
    EXPECT_EQ(Game()->CoinWorth, 300) << "the run keeps what it had when it gave up";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FirebaseTimingTest,
    ::testing::Values(FirebaseCase{"InTime", 0.5, "", 999,
                                   R"([RemoteConfig] Successfully fetched value: {"CoinWorth":999})"},
                      FirebaseCase{"SlowerThanTheLimit", 3.5, "", 300,
                                   "[RemoteConfig] Fetch timed out. Using cached value."},
                      FirebaseCase{"Failing", 0, "backend down", 300,
                                   "[RemoteConfig] Failed to fetch value: GameConfig - backend down"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two steps are counted: the source's initialisation, a Fetch with an expiry of 0 followed by
// Activate, and then the value's own FetchAndActivate. The expiry of 0 keeps Firebase from
// answering out of an earlier fetch.
TEST_F(RemoteConfigTest, TheFirebaseSourceFetchesOnceWithoutCacheBeforeItsFirstValue) {
  firebase.serverValues["GameConfig"] = R"({"CoinWorth":999})";
  WriteRepo({{kGameConfig, kFirebase, "GameConfig"}});
  Run(Manager().FetchAllData(true));
  EXPECT_EQ(firebase.fetchCalls, 1);
  EXPECT_EQ(firebase.lastCacheExpirationSeconds, 0);
  EXPECT_EQ(firebase.activateCalls, 1);
  EXPECT_EQ(firebase.fetchAndActivateCalls, 1);
}

TEST_F(RemoteConfigTest, NamesThatDoNotResolveAreSkippedAndNeverCreated) {
  // Makes the animation's name a known one, so that its entry is refused for being of the wrong
  // kind and not merely for being unknown.
  foundation::UIAnimationBase::RegisterKinds();
  // Each key has a text waiting, so an entry that yields nothing was stopped by its name and not
  // by an empty source.
  firebase.serverValues = {{"x", "{}"}, {"y", "{}"}, {"z", "{}"}, {"GameConfig", R"({"CoinWorth":444})"}};
  WriteRepo({
      {"Evil.Payload, Other", kFirebase, "x"},
      {Qualified(kGameConfig), "System.Diagnostics.Process, System", "y"},
      // Registered, but as an animation: data may only name a configuration class here.
      {foundation::AlphaAnimation::kClassName, kFirebase, "z"},
      {Qualified(kGameConfig), Qualified(kFirebase), "GameConfig"},
  });

  Run(Manager().FetchAllData(true));

  EXPECT_TRUE(Manager().IsFetched()) << "the other entries still run";
  EXPECT_EQ(CountLines("Skipping unknown configType: Evil.Payload, Other"), 1);
  EXPECT_EQ(CountLines("Skipping unknown configType: System.Diagnostics.Process, System"), 1);
  EXPECT_EQ(CountLines(std::string("Skipping unknown configType: ") + foundation::AlphaAnimation::kClassName),
            1);
  // One warning for each refused entry and none for the fourth, whose qualified names both
  // resolve.
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning), 3);
  EXPECT_EQ(Game()->CoinWorth, 444);
  EXPECT_EQ(Cached(kGameConfig), R"({"CoinWorth":444})");
}

// The pass finds an entry's source and key by its class, and that search stops at the first match.
// The second entry therefore fetches "first" from Firebase again: two Firebase calls, no
// GameAnalytics read, and a CoinWorth of 1 instead of 2.
TEST_F(RemoteConfigTest, AClassListedTwiceIsFetchedTwiceWithItsFirstEntry) {
  firebase.serverValues["first"] = R"({"CoinWorth":1})";
  gameAnalytics.values["second"] = R"({"CoinWorth":2})";
  WriteRepo({{kGameConfig, kFirebase, "first"}, {kGameConfig, kGameAnalytics, "second"}});
  Run(Manager().FetchAllData(true));
  EXPECT_EQ(firebase.fetchAndActivateCalls, 2);
  EXPECT_EQ(gameAnalytics.reads, 0);
  EXPECT_EQ(Game()->CoinWorth, 1);
}

TEST_F(RemoteConfigTest, AnAsynchronousLookupBeforeStartUpRunsThePassAskingTheSources) {
  firebase.serverValues["GameConfig"] = R"({"CoinWorth":700})";
  WriteRepo({{kGameConfig, kFirebase, "GameConfig"}});
  EXPECT_EQ(Run(Manager().GetRemoteConfigAsync<GameConfig>("GameConfig"))->CoinWorth, 700);
  EXPECT_TRUE(Manager().IsFetched());
  // Start-up's own pass, with the server found unhealthy, then finds the work done.
  Run(Manager().FetchAllData(false));
  Run(Manager().GetRemoteConfigAsync<GameConfig>("GameConfig"));
  EXPECT_EQ(firebase.fetchAndActivateCalls, 1);
}

TEST_F(RemoteConfigTest, WithoutARepositoryEveryPassFailsAndLookupsServeTheCacheOrTheBuiltInAsset) {
  Manager();  // the containers' other services load assets of their own
  UseGameAssets(false);
  // Supplies the one asset that the lookups need while leaving RemoteConfigRepo absent, which is
  // what makes each pass throw.
  WriteAsset("GameConfig", R"({"coinStartLevel":5})");
  EXPECT_THROW(Run(Manager().FetchAllData(true)), engine::AssetNotFound);
  // A failed pass must not count as done, or the last call of this test would return quietly
  // instead of throwing again.
  EXPECT_FALSE(Manager().IsFetched());
  EXPECT_EQ(Game()->coinStartLevel, 5);

  Cache(kGameConfig, kCachedGame);
  EXPECT_EQ(Game()->CoinWorth, 250);
  // The asynchronous lookup meets the same failing pass, but logs the error instead of passing it
  // on and then answers from the cache.
  EXPECT_EQ(Run(Manager().GetRemoteConfigAsync<GameConfig>("GameConfig"))->CoinWorth, 250)
      << "the asynchronous lookup agrees with the synchronous one";
  EXPECT_EQ(CountLines("  : RemoteConfigManager GetRemoteConfigAsync"), 1);
  EXPECT_THROW(Run(Manager().FetchAllData(true)), engine::AssetNotFound)
      << "a later call runs the pass again";
}

// A GameAnalytics that is asked to start but never says it has.
class StalledGameAnalytics : public platform::FakeGameAnalyticsSdk {
 public:
  void Initialize() override { Record("Initialize"); }
};

TEST_F(RemoteConfigTest, TheGameAnalyticsSourceStartsTheLibraryForThePlayerAndGivesUpAtItsLimit) {
  gameAnalytics.values["GameConfig"] = R"({"CoinWorth":5})";
  WriteRepo({{kGameConfig, kGameAnalytics, "GameConfig"}});
  StalledGameAnalytics stalled;
  // The shared pointer now refers to a local, so it has to be pointed elsewhere before this test
  // returns; the second run below does that.
  platform::GameAnalyticsSdk::SetShared(&stalled);
  auto& player = *foundation::MainContainer::DataManager();
  player.Initialize();
  // Has to be set before the pass, because the source derives the custom id it gives the library
  // from it.
  player.SetPlayerUniqueId("unique-7f3a91c2");

  double seconds = 0;
  Run(Manager().FetchAllData(true), &seconds);
  EXPECT_NEAR(seconds, online::GameAnalyticsRemoteConfigCatcher::kReadinessTimeLimitSeconds, 0.1);
  EXPECT_EQ(CountLines("[RemoteConfig] Key not found in Remote Config. Using cached value."), 1);
  EXPECT_EQ(CountLines("[RemoteConfig] GameAnalytics Remote Config initialized."), 0);
  // The value 5 was available throughout, but a library that never reported itself started must
  // not be read.
  EXPECT_EQ(gameAnalytics.reads, 0);
  // The third party is given the public id, never the one that logs the device in.
  const std::vector<platform::SdkCall> calls{{"Initialize", {}},
                                             {"SetCustomId", {foundation::PublicId::Of("unique-7f3a91c2")}}};
  // Comparing whole lists also fixes the order and shows that nothing else was called.
  EXPECT_EQ(stalled.calls, calls);

  // The next run's library comes up when started.
  platform::GameAnalyticsSdk::SetShared(&analytics.gameAnalytics);
  foundation::MainContainer::Reset();
  Run(Manager().FetchAllData(true));
  EXPECT_EQ(CountLines("[RemoteConfig] GameAnalytics Remote Config initialized."), 1);
  EXPECT_EQ(Game()->CoinWorth, 5);
  // A library that something else has started is left alone.
  foundation::MainContainer::Reset();
  Run(Manager().FetchAllData(true));
  // Both calls date from the second run; the third adds none, although it logs its own initialised
  // line, which makes two in total.
  EXPECT_EQ(analytics.gameAnalytics.calls.size(), 2u);
  EXPECT_EQ(CountLines("[RemoteConfig] GameAnalytics Remote Config initialized."), 2);
}

TEST_F(RemoteConfigTest, WhileFirebaseCannotComeUpItsSourceHasNothingAndTheCacheStands) {
  analytics.firebase.dependencyStatus = platform::FirebaseDependencyStatus::UnavailableMissing;
  firebase.serverValues["GameConfig"] = R"({"CoinWorth":999})";
  WriteRepo({{kGameConfig, kFirebase, "GameConfig"}});
  Cache(kGameConfig, kCachedGame);
  Run(Manager().FetchAllData(true));
  // Firebase's dependency check comes before any fetch, so a failed check means no
  // remote-configuration call at all, even with a value waiting.
  EXPECT_EQ(firebase.fetchCalls + firebase.fetchAndActivateCalls, 0);
  EXPECT_EQ(Game()->CoinWorth, 250);
}

}  // namespace
}  // namespace remoteconfigtest
