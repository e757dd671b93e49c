/*
 * Tests how a build is judged against the two update thresholds, and how those thresholds get from
 * the server into the prefs. The decision table needs no server. The other cases start one with
 * chosen threshold texts, call Fetch, and read the stored numbers back through Force and Optional.
 * The two thresholds are stored as a pair: a failed call or one bad text leaves both as they were.
 */
#include <gtest/gtest.h>

#include "online/update/game_update_token_generator.h"
#include "online/update/nakama_game_update_checker.h"
#include "tests/update/update_fixture.h"

namespace {

using foundation::PrefManager;
using online::NakamaGameUpdateChecker;
using online::UpdatePopupKind;

TEST(UpdateDecisionTest, BuildAgainstThresholds) {
  struct Case {
    int build, force, optional;
    UpdatePopupKind expected;
  };
  // Both limits are inclusive, and the forced one wins: 120 is forced, 121 and 125 are optional,
  // 126 gets nothing. A threshold of 0 switches off both kinds: build 50 gets None with 0 and 125,
  // although 50 is below 125, and also with 120 and 0.
  const Case cases[] = {
      {118, 120, 125, UpdatePopupKind::Forced},   {120, 120, 125, UpdatePopupKind::Forced},
      {121, 120, 125, UpdatePopupKind::Optional}, {125, 120, 125, UpdatePopupKind::Optional},
      {126, 120, 125, UpdatePopupKind::None},     {50, 0, 125, UpdatePopupKind::None},
      {50, 120, 0, UpdatePopupKind::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NakamaGameUpdateChecker::Decide(c.build, c.force, c.optional), c.expected)
        << "build " << c.build << " force " << c.force << " optional " << c.optional;
  }
}

class UpdateCheckerTest : public updatetest::UpdateServerTest {
 protected:
  // Takes text rather than numbers so that a case can make the server send something like "12a".
  void StartWithThresholds(const std::string& force, const std::string& optional) {
    devserver::DevServerConfig config;
    config.forceUpdateVersion = force;
    config.optionalUpdateVersion = optional;
    StartServerWith(config);
  }
  void Fetch() { Await(Manager().NakamaGameUpdateChecker->GetUpdateBundleVersionCodes()); }
  static int Force() { return PrefManager::LoadInt("Bundle_Version_Force_Update", 0); }
  static int Optional() { return PrefManager::LoadInt("Bundle_Version_Update", 0); }
};

TEST_F(UpdateCheckerTest, StoresBothThresholdsFromTheServer) {
  StartWithThresholds("120", "125");
  Fetch();
  EXPECT_EQ(Force(), 120);
  EXPECT_EQ(Optional(), 125);
  EXPECT_EQ(CountLinesAt(engine::LogLevel::Info, "Failed to fetch update versions"), 0);
}

TEST_F(UpdateCheckerTest, NonNumericThresholdStoresNothingAndLogsOneLine) {
  // The old values differ from the server's, so a partial store would show: Optional would read
  // 125 instead of 110.
  PrefManager::SaveInt("Bundle_Version_Force_Update", 100);
  PrefManager::SaveInt("Bundle_Version_Update", 110);
  StartWithThresholds("12a", "125");
  Fetch();
  EXPECT_EQ(Force(), 100);
  EXPECT_EQ(Optional(), 110) << "a valid optional threshold is not stored alone";
  EXPECT_EQ(CountLinesAt(engine::LogLevel::Info, "Failed to fetch update versions from server: "), 1);
  // The call itself succeeds here; only reading the number fails, which is logged at Info and not
  // as an RPC error.
  EXPECT_EQ(CountLinesAt(engine::LogLevel::Error, "RPC Error"), 0);
}

TEST_F(UpdateCheckerTest, FailedCallKeepsTheStoredThresholds) {
  PrefManager::SaveInt("Bundle_Version_Force_Update", 100);
  PrefManager::SaveInt("Bundle_Version_Update", 110);
  StartWithThresholds("120", "125");
  // The server's thresholds are valid, so the 500 alone must keep 120 and 125 from being stored.
  _server->AddFault({.route = "POST /v2/rpc/get_update_versions", .status = 500});
  Fetch();
  EXPECT_EQ(Force(), 100);
  EXPECT_EQ(Optional(), 110);
  EXPECT_EQ(CountLinesAt(engine::LogLevel::Info, "Failed to fetch update versions from server: "), 1);
}

TEST_F(UpdateCheckerTest, ThresholdTextsThatAreNotBuildNumbers) {
  auto& checker = *Manager().NakamaGameUpdateChecker;
  // Surrounding spaces and a leading plus are accepted, giving 125 and 120.
  checker.SaveServerResponse({.bundleVersionUpdate = " 125 ", .bundleVersionForceUpdate = "+120"});
  EXPECT_EQ(Force(), 120);
  EXPECT_EQ(Optional(), 125);
  // The whole text must be a decimal int: "12.5" is not cut to 12, "0x10" is not read as 0, and
  // 2147483648 is one more than a 32-bit int holds.
  for (const char* bad : {"", "abc", "12.5", "2147483648", "0x10"}) {
    EXPECT_THROW(checker.SaveServerResponse({.bundleVersionUpdate = "130", .bundleVersionForceUpdate = bad}),
                 std::exception)
        << bad;
    // The bad text takes each side in turn beside a valid 130. Storing one side before both are
    // parsed would leave 130 behind for the checks after the loop.
    EXPECT_THROW(checker.SaveServerResponse({.bundleVersionUpdate = bad, .bundleVersionForceUpdate = "130"}),
                 std::exception)
        << bad;
  }
  EXPECT_EQ(Force(), 120) << "a failed parse stores neither threshold";
  EXPECT_EQ(Optional(), 125);
}

TEST_F(UpdateCheckerTest, TokenKeysInOrderAndCleared) {
  EXPECT_EQ(online::GameUpdateTokenGenerator::GetAllTokens(),
            (std::vector<std::string>{"Bundle_Version_Force_Update", "Bundle_Version_Update",
                                      "Current_Bundle_Version_Code"}));
  // Every key gets a value first, so that the clearing has something to remove.
  for (const auto& key : online::GameUpdateTokenGenerator::GetAllTokens()) PrefManager::SaveInt(key, 7);
  online::GameUpdateTokenGenerator::ClearAllTokenData();
  for (const auto& key : online::GameUpdateTokenGenerator::GetAllTokens())
    EXPECT_FALSE(_harness.world().prefs().HasKey(key)) << key;
}

}  // namespace
