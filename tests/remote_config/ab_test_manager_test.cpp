/*
 * Drives start-up's two passes, the fetch of the base repository and then the cohort's additions,
 * against scripted Firebase and GameAnalytics libraries, and checks which text ends up in use. The
 * second pass takes the cohort's name and overrides from the configuration that the first one made
 * available, so their order matters. Resetting the containers stands for a restart of the game,
 * and what the preferences hold is what one run hands to the next.
 */
#include "online/ab_test/ab_test_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/remote_config/remote_config_fixture.h"

namespace remoteconfigtest {

// A class only the cohort fetches: no base repository entry and no built-in asset.
struct CohortOnlyConfig : online::IRemoteConfig {
  int level = 0;
};
KASHI_JSON_RECORD(CohortOnlyConfig, level)

namespace {

using foundation::MainContainer;
using foundation::PrefManager;

constexpr char kCohortOnly[] = "Features.Test.Script.Model.CohortOnlyConfig";

class AbTestTest : public RemoteConfigTest {
 protected:
  online::AbTestManager& AbTests() { return *MainContainer::AbTestManager(); }
  // Start-up's two passes.
  void StartUp(bool serverHealth) {
    // The base pass has to finish first: it brings in AbTestConfig, from which the cohort pass
    // takes its name and its overrides.
    Run(Manager().FetchAllData(serverHealth));
    Run(AbTests().AddCohortDataToRemoteConfigs(serverHealth));
  }
};

TEST_F(AbTestTest, TheCohortIsDefaultUntilLoadedThenItsNameIsRecorded) {
  struct Case {
    const char* served;  // the cohort text Firebase holds; null: none, so the built-in asset
    std::string name;
  };
  // An empty name served by the source is a value like any other: it stays empty and is not
  // replaced by "default".
  for (const Case& c : {Case{nullptr, "default"}, Case{R"({"abtestCohortName":"B"})", "B"},
                        Case{R"({"abtestCohortName":""})", ""}}) {
    SCOPED_TRACE(c.name);
    // Containers and preferences both outlive a case, so without these two resets the second case
    // could still see the cohort of the first.
    MainContainer::Reset();
    PrefManager::DeleteAllData();
    firebase.serverValues.clear();
    if (c.served) firebase.serverValues["AbTestConfig"] = c.served;
    WriteRepo({{kAbtestConfig, kFirebase, "AbTestConfig"}});
    _log.Clear();

    EXPECT_EQ(AbTests().GetCohortName(), "default") << "before Init";
    StartUp(true);
    EXPECT_EQ(AbTests().GetCohortName(), c.name);
    EXPECT_EQ(PrefManager::LoadString("CohortName", "unset"), c.name);
    // For the empty name the fragment is just the prefix, which matches a line with any cohort in
    // it, so a count of 1 also rules out a second recording under another name.
    EXPECT_EQ(CountLines("CohortName: " + c.name), 1);
  }
}

TEST_F(AbTestTest, TheCohortsOverridesReplaceTheBaseTextsEvenForUnlistedClasses) {
  online::RemoteConfigClassRegistry::RegisterConfig<CohortOnlyConfig>(kCohortOnly);
  WriteRepo({{kAbtestConfig, kFirebase, "AbTestConfig"}, {kGameConfig, kFirebase, "GameConfig"}});
  // Of the four overrides the first fails on its class and the second on its source; the last two
  // resolve, one with qualified names and one with plain ones.
  nlohmann::json cohort = {{"abtestCohortName", "B"},
                           {"testConfigModels",
                            {
                                {{"remoteConfigType", "Features.Nope.MissingConfig"},
                                 {"remoteCatcherType", kFirebase},
                                 {"remoteConfigKey", "x"}},
                                {{"remoteConfigType", kCohortOnly},
                                 {"remoteCatcherType", "Features.Nope.MissingCatcher"},
                                 {"remoteConfigKey", "y"}},
                                {{"remoteConfigType", Qualified(kCohortOnly)},
                                 {"remoteCatcherType", Qualified(kGameAnalytics)},
                                 {"remoteConfigKey", "cohort_b_only"}},
                                {{"remoteConfigType", kGameConfig},
                                 {"remoteCatcherType", kGameAnalytics},
                                 {"remoteConfigKey", "GameConfig_B"}},
                            }}};
  firebase.serverValues = {{"AbTestConfig", cohort.dump()}, {"GameConfig", R"({"CoinWorth":111})"}};
  gameAnalytics.values = {{"cohort_b_only", R"({"level":7})"}, {"GameConfig_B", R"({"CoinWorth":222})"}};

  Run(Manager().FetchAllData(true));
  EXPECT_EQ(Game()->CoinWorth, 111);
  Run(AbTests().AddCohortDataToRemoteConfigs(true));

  // An unknown source is reported with the same words as an unknown class, followed by whichever
  // name did not resolve.
  EXPECT_EQ(CountLines("Skipping unknown configType: Features.Nope.MissingConfig"), 1);
  EXPECT_EQ(CountLines("Skipping unknown configType: Features.Nope.MissingCatcher"), 1);
  EXPECT_EQ(Game()->CoinWorth, 222);
  EXPECT_EQ(Manager().GetRemoteConfig<CohortOnlyConfig>("CohortOnlyConfig")->level, 7);
  EXPECT_EQ(Cached(kCohortOnly), R"({"level":7})");

  // The next run, offline: the cache keeps what the cohort wrote last.
  MainContainer::Reset();
  // Neither pass asks a source now. GameConfig gives 222 and not 111 because the cohort pass wrote
  // the same cache entry after the base pass had.
  StartUp(false);
  EXPECT_EQ(AbTests().GetCohortName(), "B");
  EXPECT_EQ(Game()->CoinWorth, 222);
  EXPECT_EQ(Manager().GetRemoteConfig<CohortOnlyConfig>("CohortOnlyConfig")->level, 7);
}

TEST_F(AbTestTest, WithoutAnyCohortConfigurationTheCohortPassFailsBeforeRecordingAName) {
  Manager();  // the containers' other services load assets of their own
  UseGameAssets(false);
  WriteRepo({});
  Run(Manager().FetchAllData(true));
  EXPECT_TRUE(Manager().IsFetched()) << "an empty repository completes at once";
  // AbTestConfig is neither fetched, cached nor among the assets here, so the lookup inside the
  // cohort pass throws and Run() passes the error on.
  EXPECT_THROW(Run(AbTests().AddCohortDataToRemoteConfigs(true)), engine::AssetNotFound);
  EXPECT_FALSE(PrefManager::HasData("CohortName"));
  EXPECT_EQ(AbTests().GetCohortName(), "default");
}

}  // namespace
}  // namespace remoteconfigtest
