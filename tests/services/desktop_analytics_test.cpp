/*
 * Checks that the desktop analytics classes write their calls as JSON lines, one file per library,
 * and deliver their answers through callbacks a frame later. Tests pass a folder to the
 * constructor or set one for the whole process, make calls, then read the file back through Lines.
 * The harness supplies the frames in which pending answers are delivered. Each test has its own
 * directory, which the SDK objects create when they first write.
 */
#include "platform/services/analytics/desktop_analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/testing/harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class DesktopAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs in parallel, and tests within one run, out of
    // each other's files.
    dir = fs::temp_directory_path() / ("kashi-analytics-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    // The folder is shared by the whole process, so it is reset here; otherwise an SDK built
    // without a folder in a later test would write into this test's directory.
    platform::SetAnalyticsFolder({});
    fs::remove_all(dir);
  }

  // Each line of the file, parsed, without its time stamp (checked to be there).
  std::vector<json> Lines(const std::string& file) {
    std::vector<json> lines;
    // A file that does not exist yields an empty list, while a line that is not valid JSON throws
    // and fails the test.
    std::ifstream in(dir / file);
    for (std::string text; std::getline(in, text);) {
      auto line = json::parse(text);
      // The type is tested first, since reading a missing or non-string value as a string would
      // throw.
      EXPECT_TRUE(line["time"].is_string() && line["time"].get<std::string>().ends_with("Z"));
      // The time differs on every run; without it the lines can be compared exactly.
      line.erase("time");
      lines.push_back(line);
    }
    return lines;
  }

  engine::testkit::Harness harness;
  fs::path dir;
};

TEST_F(DesktopAnalyticsTest, EachCallIsOneJsonLineInTheLibrarysFile) {
  platform::DesktopGameAnalyticsSdk gameAnalytics(dir);
  gameAnalytics.Initialize();
  // The second call leaves no line, as the expected list below holds a single Initialize.
  gameAnalytics.Initialize();
  gameAnalytics.SetCustomId("0eb795e6c8fc6d4b");
  // The quotes check the escaping: they must come back unchanged after parsing.
  gameAnalytics.NewDesignEvent("Lvl_Start_\"3\"");
  gameAnalytics.NewBusinessEvent("USD", 2, "IAP", "coins_pack", "store");
  EXPECT_TRUE(gameAnalytics.IsInitialized());
  EXPECT_EQ(Lines("gameanalytics.jsonl"),
            (std::vector<json>{{{"call", "Initialize"}},
                               {{"call", "SetCustomId"}, {"id", "0eb795e6c8fc6d4b"}},
                               {{"call", "NewDesignEvent"}, {"eventName", "Lvl_Start_\"3\""}},
                               {{"call", "NewBusinessEvent"},
                                {"currency", "USD"},
                                {"amount", 2},
                                {"itemType", "IAP"},
                                {"itemId", "coins_pack"},
                                {"cartType", "store"}}}));

  platform::DesktopFirebaseSdk firebase(dir);
  firebase.LogEvent("Popup", {{"UserName", std::string("تارویک")}, {"Coin", int64_t{1200}}});
  EXPECT_EQ(Lines("firebase.jsonl").at(0),
            (json{{"call", "LogEvent"},
                  {"name", "Popup"},
                  {"parameters",
                   {{{"name", "UserName"}, {"value", "تارویک"}}, {{"name", "Coin"}, {"value", 1200}}}}}));

  platform::DesktopMetrixSdk metrix(dir);
  metrix.NewRevenue("coins_pack_Myket", 50000, 0);
  EXPECT_EQ(
      Lines("metrix.jsonl").at(0),
      (json{{"call", "NewRevenue"}, {"slug", "coins_pack_Myket"}, {"amount", 50000.0}, {"currency", 0}}));

  platform::DesktopAppMetricaSdk appMetrica(dir);
  appMetrica.Activate({"secret-app-key", false});
  // The raw text is searched rather than a parsed field, so the key would be found under whatever
  // name it was written.
  std::ifstream raw(dir / "appmetrica.jsonl");
  std::string text((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("secret-app-key"), std::string::npos) << "the application key stays out of the file";
}

TEST_F(DesktopAnalyticsTest, AnswersArriveInTheNextFrame) {
  platform::DesktopFirebaseSdk firebase(dir);
  std::optional<platform::FirebaseDependencyStatus> status;
  firebase.CheckAndFixDependencies([&](platform::FirebaseDependencyStatus s) { status = s; });
  // The callback must not run inside the call itself; the answer waits for the next frame.
  EXPECT_FALSE(status);
  harness.Step();
  EXPECT_EQ(status, platform::FirebaseDependencyStatus::Available);

  platform::DesktopMetrixSdk metrix(dir);
  std::vector<std::string> heard;
  metrix.SetOnAttributionChangedListener(
      [&](const platform::MetrixAttribution& a) { heard.push_back("first"); });
  // Replaced before any frame has run, so the pending answer must go to the listener set at
  // delivery time, not to the one set first.
  metrix.SetOnAttributionChangedListener(
      [&](const platform::MetrixAttribution& a) { heard.push_back(a.attributionStatus); });
  harness.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"ATTRIBUTION_NOT_NEEDED"}))
      << "a replaced listener hears nothing";
}

TEST_F(DesktopAnalyticsTest, WritesToTheProcessFolderOnlyOnceOneIsSet) {
  platform::DesktopGameAnalyticsSdk gameAnalytics;
  gameAnalytics.NewDesignEvent("Before");
  EXPECT_FALSE(fs::exists(dir));
  // The SDK object already exists at this point, so it has to look the folder up when it writes,
  // not when it is built.
  platform::SetAnalyticsFolder(dir);
  gameAnalytics.NewDesignEvent("After");
  // One line, not two: an event sent before the folder was set is dropped, not kept for later.
  ASSERT_EQ(Lines("gameanalytics.jsonl").size(), 1u);
  EXPECT_EQ(Lines("gameanalytics.jsonl")[0]["eventName"], "After");
}

}  // namespace
