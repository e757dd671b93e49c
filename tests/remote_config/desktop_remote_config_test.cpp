#include "platform/services/remote_config/desktop_remote_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/testing/harness.h"

namespace remoteconfigtest {
namespace {

namespace fs = std::filesystem;

class DesktopRemoteConfigTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test programs that run side by side out of each other's
  // files.
  DesktopRemoteConfigTest()
      : _folder(fs::temp_directory_path() / ("kashi-desktop-rc-" + std::to_string(::getpid()))) {
    fs::create_directories(_folder);
    platform::SetRemoteConfigFolder(_folder);
  }
  ~DesktopRemoteConfigTest() override {
    platform::SetRemoteConfigFolder({});
    std::error_code ignored;
    fs::remove_all(_folder, ignored);
  }
  // The temporary stream closes at the end of the statement, so the text is complete on disk
  // before a library reads it.
  void Write(const char* file, const std::string& text) { std::ofstream(_folder / file) << text; }
  // A library call and the error it answered with, at the next frame.
  template <class Call>
  std::string Answer(Call call) {
    // Success is reported as an empty string, so the starting value has to be something else to
    // tell "succeeded" from "not answered".
    std::string error = "no answer";
    // The callback writes to a local by reference, so the answer has to arrive within the single
    // frame stepped below.
    call([&](const std::string& e) { error = e; });
    EXPECT_EQ(error, "no answer") << "answers come later, never inside the call";
    h.Step();
    return error;
  }

  engine::testkit::Harness h;
  fs::path _folder;
};

TEST_F(DesktopRemoteConfigTest, FirebaseReadsTheFileAtAFetchAndServesItOnceActivated) {
  platform::DesktopFirebaseRemoteConfigSdk firebase;
  EXPECT_EQ(Answer([&](auto done) { firebase.FetchAndActivate(done); }), "") << "no file: nothing fetched";
  EXPECT_EQ(firebase.GetString("GameConfig"), "");

  Write("firebase_remote_config.json", R"({"GameConfig":{"CoinWorth":5},"Cohort":"B"})");
  EXPECT_EQ(Answer([&](auto done) { firebase.Fetch(0, done); }), "");
  EXPECT_EQ(firebase.GetString("Cohort"), "") << "fetched, not yet activated";
  EXPECT_EQ(Answer([&](auto done) { firebase.Activate(done); }), "");
  EXPECT_EQ(firebase.GetString("GameConfig"), R"({"CoinWorth":5})") << "JSON members as their text";
  EXPECT_EQ(firebase.GetString("Cohort"), "B") << "strings as they stand";

  Write("firebase_remote_config.json", "{broken");
  // The parse error comes back as the answer's text, and the values activated before it stay in
  // force.
  EXPECT_NE(Answer([&](auto done) { firebase.FetchAndActivate(done); }), "");
  EXPECT_EQ(firebase.GetString("Cohort"), "B") << "a failed fetch activates nothing";
}

TEST_F(DesktopRemoteConfigTest, GameAnalyticsReadsTheFileAsItIsNow) {
  platform::DesktopGameAnalyticsRemoteConfigSdk gameAnalytics;
  EXPECT_TRUE(gameAnalytics.IsRemoteConfigsReady());
  EXPECT_EQ(gameAnalytics.GetRemoteConfigsValueAsString("GameConfig"), "");
  Write("gameanalytics_remote_config.json", R"({"GameConfig":{"CoinWorth":6}})");
  EXPECT_EQ(gameAnalytics.GetRemoteConfigsValueAsString("GameConfig"), R"({"CoinWorth":6})");
  EXPECT_EQ(gameAnalytics.GetRemoteConfigsValueAsString("Other"), "");
  Write("gameanalytics_remote_config.json", "[1]");
  // The file must hold an object at the top level; an array is valid JSON but still throws.
  EXPECT_THROW(gameAnalytics.GetRemoteConfigsValueAsString("GameConfig"), std::runtime_error);
}

}  // namespace
}  // namespace remoteconfigtest
