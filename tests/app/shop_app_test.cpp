// The shop as a player uses it: the game binary against the devserver, the Shop tab opened, a coin
// pack bought in the desktop store's dialog; and a purchase made while the server is away, granted at
// the next start with the server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/engine/prefs.h"
#include "tests/shared/kashi_run.h"
#include "tests/story/past_the_intro.h"
#include "tools/devserver/dev_server.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Screen points from the top left of the 1080 × 1920 frame.
// Well after the menu is up; the runs go on long enough for the server's answers by the machine's clock.
constexpr const char* kShopTab = "600 tap 982 1805\n";
constexpr const char* kCoinPack = "680 tap 880 851\n";  // the first coin pack's price button
constexpr const char* kPay = "740 tap 749 1259\n";      // the store dialog's pay button

class ShopAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kashi_shop_app_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    story_testing::FreshDataPastTheIntro(dir / "data");
    server = std::make_unique<devserver::DevServer>();
    port = server->Start(0);
  }
  void TearDown() override {
    server.reset();
    fs::remove_all(dir);
  }
  // The binary's exit code; a run without `online` has a server that refuses at once.
  int Run(int frames, const std::string& script, bool online) {
    const std::string url = online ? "http://127.0.0.1:" + std::to_string(port) : "http://127.0.0.1:1";
    return shared_test::RunKashi({dir / "data", frames, url, script, {}, dir});
  }
  std::string Err() const { return ReadText(dir / "stderr.txt"); }
  std::string Pref(const std::string& key) const {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    if (key == "PlayerCoin") return std::to_string(prefs.GetInt(key, -1));
    return prefs.GetString(key, "");
  }
  size_t StoreHolds() const {
    const json owned = json::parse(ReadText(dir / "data/store_purchases.json"), nullptr, false);
    return owned.is_array() ? owned.size() : 0;
  }
  int Validations() const {
    int n = 0;
    for (const auto& r : server->Requests()) n += r.path == "/v2/rpc/validate_myket_purchase";
    return n;
  }

  fs::path dir;
  std::unique_ptr<devserver::DevServer> server;
  int port = 0;
};

TEST_F(ShopAppTest, ACoinPackBoughtInTheStoresDialogIsValidatedAndCountsIntoTheCounter) {
  ASSERT_EQ(Run(4800, std::string(kShopTab) + kCoinPack + kPay, true), 0) << Err();
  const std::string log = ReadText(dir / "data/kashi.log");
  EXPECT_NE(log.find("*Purchase Success*"), std::string::npos) << log;
  EXPECT_EQ(Validations(), 1);
  // The first-run coins and the pack's.
  EXPECT_EQ(Pref("PlayerCoin"), "2000");
  EXPECT_EQ(StoreHolds(), 0u) << "consumed once the grant was stored";
  EXPECT_EQ(json::parse(Pref("PendingPurchases"))["pending"].size(), 0u);
}

TEST_F(ShopAppTest, APurchaseWithoutTheServerWaitsAndTheNextStartWithItGrantsItOnce) {
  ASSERT_EQ(Run(1000, std::string(kShopTab) + kCoinPack + kPay, false), 0) << Err();
  EXPECT_EQ(Pref("PlayerCoin"), "1000");
  EXPECT_EQ(StoreHolds(), 1u) << "paid and kept by the store, not consumed";
  const json pending = json::parse(Pref("PendingPurchases"))["pending"];
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_FALSE(pending[0]["granted"].get<bool>());

  ASSERT_EQ(Run(1800, "", true), 0) << Err();
  EXPECT_EQ(Pref("PlayerCoin"), "2000");
  EXPECT_EQ(StoreHolds(), 0u);
  EXPECT_EQ(Validations(), 1);
  ASSERT_EQ(Run(900, "", true), 0) << Err();
  EXPECT_EQ(Pref("PlayerCoin"), "2000") << "granted once";
  EXPECT_EQ(Validations(), 1);
}

}  // namespace
